// The local host's name and address (console only). Kept apart from the
// other helpers so that programs which never ask for it do not link the
// system's name look-up.
#include <arpa/inet.h>

#include "foundation/tesmon_standard_functions.h"
#include "platform/host_name.h"
#include "platform/sockets.h"

namespace vv {

// The address is one that other computers can reach: the first one of a
// network interface that is up, not the loopback address that the host's
// name often resolves to; the name's address only when no interface has one.
HostAddress local_host_address() {
    HostAddress result;
    if (!platform::host_name(result.name, result.error)) return result;
    std::uint32_t address = 0;
    if (!platform::first_interface_address(address) && !platform::first_address_of_name(result.name, address)) {
        result.error = "The name " + result.name + " has no address";
        return result;
    }
    in_addr in{};
    in.s_addr = address;
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &in, text, sizeof text);
    result.address = text;
    result.ok = true;
    return result;
}

std::string local_address() { return local_host_address().address; }

std::string local_host_name() { return local_host_address().name; }

} // namespace vv
