#pragma once
// The online resources pages: the tree page (the tree of folders, links and
// files drawn with the tree widget, plus the data its script needs) and the
// download of a stored file.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "cgi/tesmon_standard_servertags.h"
#include "online/online_tree.h"
#include "online/tesmon_webstandard_tree.h"

namespace vv::online {

inline constexpr const char *kSaphineTemplate = "style1_saphine_home.inc";

// The widget settings of the online tree ("tree1", the t/l/b expanders, the
// dotted-line wrapper, both flags set).
TreeRec saphine_tree_settings();

// Caption HTML of node `index`: connector or folder picture, web icon, and
// the name (a link to showNode for links and files). Names are HTML-escaped.
std::string node_caption(const OnlineTree &tree, std::size_t index);
// The drawn tree: every node but hidden folders and what lies below them.
std::string resource_tree_html(const OnlineTree &tree);
// Script block declaring n<i>Type and the details of every link and file.
std::string node_data_block(const OnlineTree &tree);

// The tree file as the page sees it: loaded once, or the reason it could not be.
struct TreeSource {
    OnlineTree tree;
    std::string error; // empty when the tree loaded
};
TreeSource load_tree_source(Base base);

// The program's own tags: CONTENTS, RESOURCETREE, RESOURCETREESCRIPTS,
// RESOURCETREEDATA, RESOURCETREENODEDATA, DOLOAD. `source` must outlive it.
cgi::TagHandler saphine_tag_handler(const TreeSource &source);

// The system path of a stored copy named by a `filename` value, or nullopt
// when the value does not name a file directly inside the stored-files folder.
std::optional<std::string> stored_copy_path(Base base, std::string_view filename);
// The download name with CR, LF and other control bytes dropped.
std::string download_name(std::string_view ofilename);

// Copies `in_fd` to `write_block` in blocks of 2048 bytes until a read gives
// no bytes (true) or fails, or a write takes fewer bytes than offered (false).
// write_block returns how many bytes it wrote.
bool send_in_blocks(int in_fd, const std::function<std::size_t(const char *, std::size_t)> &write_block);

// The whole run of the program: reads the request, then the download
// (page "getfile") or the tree page. Returns the exit code.
int run_saphine();

} // namespace vv::online
