// Filling a page: a 60 KB template holding 200 tags, two of them including
// 20 KB of text between them.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "cgi/cgi_request.h"
#include "cgi/tesmon_standard_servertags.h"
#include "platform/paths.h"

namespace {

// Returns exactly `bytes` characters: whole copies of the row while they fit, then spaces to make
// up the rest; a size below one row gives spaces only.
std::string html_filler(std::size_t bytes) {
    const std::string line = "<tr><td class=\"cell\"><a href=\"vorbel.exe?page=day\">Day</a></td></tr>\n";
    std::string text;
    while (text.size() + line.size() <= bytes) text += line;
    return text + std::string(bytes - text.size(), ' ');
}

void fill_60k_page_with_200_tags(benchmark::State& state) {
    namespace fs = std::filesystem;
    std::string folder = (fs::temp_directory_path() / "vvbench-XXXXXX").string();
    if (!mkdtemp(folder.data())) throw std::runtime_error("mkdtemp failed");
    const fs::path saved = fs::current_path();
    // The include tags name their files relative to the current folder, so the page is built with
    // the temporary folder made current, and the old one is restored at the end.
    fs::current_path(folder);
    vv::platform::write_file_atomic("style1_frame_head.inc", html_filler(10000) + "<SERVERVALUE@SITENAME>");
    vv::platform::write_file_atomic("style1_frame_foot.inc", html_filler(10000));

    // 2 includes, 48 block tags (menu selections and kept parts) and 150 value tags.
    std::string page = "<SERVERTAG@INCLUDE>style1_frame_head.inc</SERVERTAG@INCLUDE>\n";
    for (int i = 0; i < 48; ++i)
        page += i % 2 ? "<img src=\"tab<SERVERTAG@MENUSELECT>" + std::to_string(i % 5) + "</SERVERTAG@MENUSELECT>.gif\">"
                      : "<SERVERTAG@CONTENTS><b>kept</b></SERVERTAG@CONTENTS>";
    // The 149 CELL value tags here and SITENAME at the end of the head include make the 150 value
    // tags; the 48 blocks above alternate, giving 24 MENUSELECT and 24 CONTENTS tags.
    for (int i = 0; i < 149; ++i) page += html_filler(350) + "<SERVERVALUE@CELL" + std::to_string(i % 10) + ">";
    page += "<SERVERTAG@INCLUDE>style1_frame_foot.inc</SERVERTAG@INCLUDE>";
    // Pads the page up to 60000 bytes; the min keeps the unsigned subtraction from wrapping, so a
    // page that is already that long gets nothing added.
    page += html_filler(60000 - std::min<std::size_t>(page.size(), 60000));

    vv::cgi::form_text = "frm_month=3&frm_year=2003";
    const std::vector<vv::cgi::TagHandler> handlers{
        vv::cgi::shared_program_tags(true, true, {1, 3}),
        [](const vv::cgi::FoundTag& tag) -> std::optional<std::string> {
            if (tag.name == "SITENAME") return "Acme Intranet";
            if (tag.name.rfind("CELL", 0) == 0) return "<td>" + tag.name + "</td>";
            return std::nullopt;
        }};
    for (auto _ : state) benchmark::DoNotOptimize(vv::cgi::fill_template(page, handlers));
    state.counters["page_bytes"] = static_cast<double>(page.size());

    fs::current_path(saved);
    fs::remove_all(folder);
}
BENCHMARK(fill_60k_page_with_200_tags)->Unit(benchmark::kMicrosecond);

} // namespace
