#pragma once
// An install root whose site lets users add events and book, with one
// resource, "Board Room", to book.
#include "resources/resource_store.h"
#include "testsupport/testsupport.h"

namespace vv::test {

class BookableSite : public InstallRoot {
public:
    explicit BookableSite(const std::vector<std::string>& programs) : InstallRoot(programs) {
        write_file(ini("schedule_config.dat"),
                   settings_bytes({{"ShowPage", "TRUE"}, {"UserEdit", "TRUE"}, {"Other", "TRUE"}}));
        write_file(ini("resource_config.dat"),
                   settings_bytes({{"ShowPage", "TRUE"}, {"ViewBooking", "TRUE"}, {"MakeBooking", "TRUE"}}));
        resources::Resource room;
        room.type = "Meeting Room";
        room.name = "Board Room";
        write_file(*this / "Data/Resources/DataBase/ResourceMaster.dat", resources::encode_resource(room));
    }
    std::string board_room_month(int year, int month) const {
        return *this / ("Data/Resources/MonthlyData/rBoard Room_y" + std::to_string(year) + "_m" + std::to_string(month));
    }
};

} // namespace vv::test
