// The template fill loop over any page text: include tags (resolved in a
// scratch folder of its own), the shared program tags over a request of the
// input's own, and table tags whose answers hold markers or half markers.
// Input: page text, then optionally a NUL byte and the request's form text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <unistd.h>

#include "cgi/cgi_request.h"
#include "cgi/tesmon_standard_servertags.h"

using namespace vv::cgi;

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // Include tags name files relative to the current folder: keep them in a
    // folder of their own, with two real files to include.
    char dir[] = "/tmp/vv_template_fuzz_XXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0)
        std::abort();
    const char *files[][2] = {
        {"part.inc", "<b><SERVERVALUE@QUERYVAL>name</SERVERVALUE@QUERYVAL></b>\r\n<SERVERTAG@CONTENTS>x</"
                     "SERVERTAG@CONTENTS>"},
        {"self.inc", "<SERVERTAG@INCLUDE>self.inc</SERVERTAG@INCLUDE>\r"},
    };
    for (auto &f : files) {
        FILE *out = std::fopen(f[0], "wb");
        if (!out)
            std::abort();
        std::fputs(f[1], out);
        std::fclose(out);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size) {
    std::string page(reinterpret_cast<const char *>(bytes), size);
    form_text.clear();
    if (std::size_t nul = page.find('\0'); nul != std::string::npos) {
        form_text = page.substr(nul + 1);
        page.erase(nul);
    }
    TagHandler table = [](const FoundTag &tag) -> std::optional<std::string> {
        if (tag.name == "HALF")
            return std::string("<SERVERVALUE@") + (tag.inner.empty() ? "" : "X");
        if (tag.name == "SEL")
            return html_select({"a", "b<", "c\""}, tag.inner, "value", "b<", "size=1");
        if (tag.name == "LINK")
            return html_link(tag.inner, "<SERVERTAG@CONTENTS>" + tag.inner + "</SERVERTAG@CONTENTS>");
        return std::nullopt;
    };
    fill_template(page, {shared_program_tags(true, true, {1, 3}), table});
    fill_template(page, {shared_program_tags(false, false, {})});
    find_block_tag(page);
    find_value_tag(page);
    form_field("name", form_text);
    return 0;
}
