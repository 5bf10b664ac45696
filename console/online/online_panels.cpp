/*
 * Builds the editor panels for folders, links and files on a shared base that holds the heading,
 * the store, cancel and delete buttons, and the node the panel was opened at. The layout opens a
 * panel with open_add, where the fields are cleared, or open_modify, where the fields are filled
 * from the node text. On store the layout calls built_text, which alerts and returns empty text
 * when a field is missing, or else builds the node text through online's builders. Links and files
 * share an icon row and notes through Tonline_item_panel. Icons and files are saved to disk as
 * soon as they are loaded, before any store.
 */
#include "console/online/online_panels.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "console/console_pictures.h"
#include "console/message_windows.h"
#include "console/online/online_icons.h"
#include "foundation/tesmon_standard_functions.h"
#include "online/online_tree.h"
#include "platform/io_error.h"
#include "platform/qt/qt_pictures.h"
#include "platform/qt/qt_text.h"

namespace vv::console {
namespace {

// Both filters use the "caption|patterns" pairs that choose_file turns into dialog filters.
const char *const kPictureFilter =
    "All Graphics Files (*.JPG;*.JPEG;*.GIF)|*.JPG;*.JPEG;*.GIF|JPEG Files (*.JPG;*.JPEG)|*.JPG;*.JPEG|"
    "GIF Files (*.GIF)|*.GIF|All Files (*.*)|*.*";
const char *const kAnyFileFilter = "All Files (*.*)|*.*";
const char *const kSameSite = "(as it will be shown on the Vuriruri)";

void alert(QWidget *owner, const std::string &caption, const std::string &text) {
    show_message(text, caption, image_path("System_message_alert.bmp"), owner);
}

// A display name or an address of nothing but blanks says nothing.
bool blank(const QLineEdit *edit) {
    // Whitespace is trimmed only for this check; names and addresses are stored as typed.
    return edit->text().trimmed().isEmpty();
}

std::string value_of(const std::string &text, const char *key) {
    return tagged_value(key, text);
}

QLineEdit *line_edit(const char *object_name, const char *name, const char *hint, QWidget *parent) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(object_name));
    e->setAccessibleName(QString::fromLatin1(name));
    e->setToolTip(QString::fromLatin1(hint));
    return e;
}

QLabel *label(const char *text, QWidget *parent) {
    return new QLabel(QString::fromLatin1(text), parent);
}

// A field's caption with the note under it, as the name fields show it.
QWidget *captioned(const char *caption, const char *note, QWidget *parent) {
    auto *w = new QWidget(parent);
    auto *column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(label(caption, w));
    auto *n = label(note, w);
    QFont f = n->font();
    f.setPointSizeF(f.pointSizeF() * 0.85);
    n->setFont(f);
    column->addWidget(n);
    return w;
}

// Each '\n' from the editor becomes "\r\n" in the stored notes: "a\nb" gives "a\r\nb".
std::string crlf(const QString &plain) {
    std::string out;
    for (char c : qt::from_qstring(plain))
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

QString without_cr(const std::string &text) {
    // This undoes crlf for display, so notes make the round trip through the editor unchanged.
    return qt::to_qstring(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

QPushButton *online_button(const char *object_name, const char *caption, const char *hint, QWidget *parent) {
    auto *b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(object_name));
    // Captions are padded with spaces, so the accessible name is trimmed; the tooltip is set only
    // when a hint is given, and the reset button passes nullptr.
    b->setAccessibleName(QString::fromLatin1(caption).trimmed());
    if (hint)
        b->setToolTip(QString::fromLatin1(hint));
    return b;
}

// ---- the shape of every panel

Tonline_panel::Tonline_panel(const Texts &texts, QWidget *parent) : QWidget(parent), texts_(texts) {
    // The column holds the heading at index 0, then the buttons and a stretch; fields_grid relies
    // on this order.
    auto *column = new QVBoxLayout(this);
    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("heading"));
    QFont f = heading_->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    heading_->setFont(f);
    column->addWidget(heading_);
    auto *buttons = new QHBoxLayout;
    // The store button starts with the add caption; open_add and open_modify set the caption each
    // time a panel opens.
    store_ = online_button("store", texts.add_button, "Click here to update the resource tree", this);
    cancel_ = online_button("cancel", "   Cancel  ",
                            "Click here if you do not wish to update the resource tree", this);
    delete_ = online_button("delete", texts.delete_button, texts.delete_hint, this);
    buttons->addWidget(store_);
    buttons->addWidget(cancel_);
    buttons->addWidget(delete_);
    buttons->addStretch();
    column->addLayout(buttons);
    column->addStretch();
    connect(store_, &QPushButton::clicked, this, &Tonline_panel::store_clicked);
    connect(cancel_, &QPushButton::clicked, this, &Tonline_panel::cancel_clicked);
    connect(delete_, &QPushButton::clicked, this, &Tonline_panel::delete_clicked);
}

QGridLayout *Tonline_panel::fields_grid() {
    auto *fields = new QWidget(this);
    auto *grid = new QGridLayout(fields);
    grid->setContentsMargins(0, 0, 0, 0);
    // The fields go in at index 1, between the heading and the buttons. The cast assumes the
    // layout is the QVBoxLayout built in the base constructor.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, fields);
    return grid;
}

// In Add mode the index and text are those of the selected node where the new node will be placed,
// not of a node being edited.
void Tonline_panel::open_add(std::size_t at, const std::string &at_text) {
    mode_ = PanelMode::Add;
    node_ = at;
    node_text_ = at_text;
    clear_fields();
    heading_->setText(QString::fromLatin1(texts_.add_heading));
    store_->setText(QString::fromLatin1(texts_.add_button));
    store_->setAccessibleName(QString::fromLatin1(texts_.add_button).trimmed());
    // Hidden because nothing exists yet to delete.
    delete_->hide();
}

void Tonline_panel::open_modify(std::size_t node, const std::string &text) {
    // In Modify mode the delete button is shown, and it passes node_ and node_text_ on for the
    // layout's staleness check.
    mode_ = PanelMode::Modify;
    node_ = node;
    node_text_ = text;
    fill_fields(text);
    heading_->setText(QString::fromLatin1(texts_.modify_heading));
    store_->setText(QStringLiteral("  Apply  "));
    store_->setAccessibleName(QStringLiteral("Apply"));
    delete_->show();
}

// ---- folders

Tonline_directory::Tonline_directory(QWidget *parent)
    : Tonline_panel({"Add Online Directory", "Modify Online Directory", " Create Folder  ", " Delete Folder",
                     "Click here to remove this folder and all sub-folders from the resource tree"},
                    parent) {
    setObjectName(QStringLiteral("online_directory1"));
    // Each subclass calls fields_grid once, and its widgets are parented to the grid's widget.
    QGridLayout *grid = fields_grid();
    QWidget *fields = grid->parentWidget();
    name_ = line_edit("directoryName", "Directory Name",
                      "Enter a display name for the folder (e.g. Project Documents)", fields);
    name_->setMaxLength(100);
    hidden_ = new QCheckBox(QStringLiteral("Hide Directory On Vuriruri"), fields);
    hidden_->setObjectName(QStringLiteral("hidden"));
    hidden_->setToolTip(QStringLiteral(
        "Check this if you do not want this folder to currently show up on the Vuriruri site"));
    grid->addWidget(label("Directory Name", fields), 0, 0);
    grid->addWidget(name_, 0, 1);
    grid->addWidget(hidden_, 1, 1);
}

void Tonline_directory::clear_fields() {
    name_->clear();
    hidden_->setChecked(false);
}

void Tonline_directory::fill_fields(const std::string &text) {
    name_->setText(qt::to_qstring(value_of(text, "name")));
    // The "hidden" value is read through setting_to_bool, the same conversion the settings page
    // uses.
    hidden_->setChecked(setting_to_bool(value_of(text, "hidden")));
}

std::string Tonline_directory::built_text() {
    if (blank(name_)) {
        alert(this, "Folder Name Required",
              "\n\rYou must enter a valid name for the folder you are adding.\n\rFor example, if you where "
              "adding "
              "a folder for your documents, you could enter \"Documents\" as its name.");
        return {};
    }
    // A name is refused only when it is all blanks; otherwise it goes into the folder text as
    // typed.
    return online::folder_text(qt::from_qstring(name_->text()), hidden_->isChecked());
}

// ---- what links and files share: icon and notes

Tonline_item_panel::Tonline_item_panel(const Texts &texts, std::string prefix, QWidget *parent)
    : Tonline_panel(texts, parent), prefix_(std::move(prefix)) {}

QWidget *Tonline_item_panel::icon_row() {
    auto *row = new QWidget(this);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    picture_ = new QLabel(row);
    picture_->setObjectName(QStringLiteral("icon"));
    // The frame is 4 pixels larger than an icon so a 32 by 32 picture fits inside the box.
    picture_->setFixedSize(kIconSize + 4, kIconSize + 4);
    picture_->setFrameShape(QFrame::Box);
    picture_->setAlignment(Qt::AlignCenter);
    // icon_row creates picture_, which set_icon draws on, so subclasses must call it in their
    // constructors before any clear or fill.
    load_icon_ =
        online_button("loadIcon", "Load ...", "Click here to manually select an icon for the resource", row);
    reset_icon_ = online_button("resetIcon", "Reset to no icon", nullptr, row);
    line->addWidget(picture_);
    line->addWidget(load_icon_);
    line->addWidget(reset_icon_);
    line->addStretch();
    connect(load_icon_, &QPushButton::clicked, this, [this] { load_icon(); });
    // Reset empties both names, so the stored node has no icon and the picture box is cleared.
    connect(reset_icon_, &QPushButton::clicked, this, [this] { set_icon({}, {}); });
    return row;
}

QPlainTextEdit *Tonline_item_panel::make_notes() {
    // make_notes creates notes_, which notes(), clear and fill rely on, so each item panel calls
    // it in its constructor.
    notes_ = new QPlainTextEdit(this);
    notes_->setObjectName(QStringLiteral("notes"));
    notes_->setAccessibleName(QStringLiteral("Notes"));
    notes_->setToolTip(QStringLiteral("Enter additional information about the resource"));
    notes_->setFixedHeight(90);
    return notes_;
}

void Tonline_item_panel::set_icon(std::string icon, std::string filenamegif) {
    icon_ = std::move(icon);
    filenamegif_ = std::move(filenamegif);
    // The names are kept even when the bitmap cannot be loaded; only the preview is cleared.
    const QPixmap p = icon_.empty() ? QPixmap() : qt::load_picture(online::kIconsFolder + icon_);
    if (p.isNull())
        picture_->clear();
    else
        picture_->setPixmap(p.scaled(kIconSize, kIconSize));
}

QString Tonline_item_panel::choose(const std::string &filter) {
    // Every file dialog of the panel goes through the chooser, so a test can answer it in place of
    // the administrator.
    return chooser_(this, filter);
}

std::string Tonline_item_panel::notes() const {
    return crlf(notes_->toPlainText());
}

void Tonline_item_panel::clear_icon_and_notes(std::string icon, std::string filenamegif) {
    set_icon(std::move(icon), std::move(filenamegif));
    notes_->clear();
}

void Tonline_item_panel::fill_icon_and_notes(const std::string &text) {
    set_icon(value_of(text, "icon"), value_of(text, "filenamegif"));
    // Stored notes are decoded and their "\r\n" turned into "\n" for the editor; notes() reverses
    // both steps on store.
    notes_->setPlainText(without_cr(online::decode_notes(value_of(text, "notes"))));
}

void Tonline_item_panel::load_icon() {
    const QString chosen = choose(kPictureFilter);
    // A cancelled dialog returns an empty string and leaves the current icon alone.
    if (chosen.isEmpty())
        return;
    const QImage icon = picture_icon(chosen);
    if (icon.isNull()) {
        alert(this, "Icon Not Loaded", "\n\rThe chosen file is not a picture that can be read.");
        return;
    }
    try {
        // The icon is written to both folders immediately under the panel's prefix; the panel
        // shows the new names only after both writes succeed.
        const NodeIcon made = save_node_icon(icon, prefix_);
        set_icon(made.icon, made.filenamegif);
    } catch (const EInOutError &e) {
        show_message("\r\n" + std::string(e.what()), "Online Resources", kErrorPicture, this);
    }
}

// ---- links

Tonline_link::Tonline_link(QWidget *parent)
    : Tonline_item_panel({"Add Online URL", "Modify Online URL", " Add URL  ", " Delete URL",
                          "Click here to remove this resource from the resource tree"},
                         "urlicon", parent),
      opener_([](const QString &url) { QDesktopServices::openUrl(QUrl::fromUserInput(url)); }) {
    setObjectName(QStringLiteral("online_link1"));
    QGridLayout *grid = fields_grid();
    QWidget *fields = grid->parentWidget();
    name_ = line_edit("linkName", "Link Display Name",
                      "Enter a display name for the website (e.g. Google Search Engine)", fields);
    url_ = line_edit("url", "URL", "Enter the URL for the website you wish to add", fields);
    view_ = online_button("view", "View ...",
                          "Click here to view the URL you have entered in a new browser window", fields);
    grid->addWidget(captioned("Link Display Name", kSameSite, fields), 0, 0);
    grid->addWidget(name_, 0, 1, 1, 2);
    grid->addWidget(label("URL", fields), 1, 0);
    grid->addWidget(url_, 1, 1);
    grid->addWidget(view_, 1, 2);
    grid->addWidget(label("Icon", fields), 2, 0);
    grid->addWidget(icon_row(), 2, 1, 1, 2);
    grid->addWidget(label("Notes", fields), 3, 0, Qt::AlignTop);
    grid->addWidget(make_notes(), 3, 1, 1, 2);
    connect(view_, &QPushButton::clicked, this, [this] {
        // Blank addresses and script URLs are never opened.
        if (!blank(url_) && !online::is_script_url(qt::from_qstring(url_->text())))
            opener_(url_->text().trimmed());
    });
}

void Tonline_link::clear_fields() {
    name_->clear();
    url_->clear();
    // A new link starts with the default link icon names instead of no icon.
    clear_icon_and_notes("Defaultlink.bmp", "Defaultlink.gif");
}

void Tonline_link::fill_fields(const std::string &text) {
    name_->setText(qt::to_qstring(value_of(text, "name")));
    // The stored address is shown through online::shown_url, not exactly as stored.
    url_->setText(qt::to_qstring(online::shown_url(value_of(text, "url"))));
    fill_icon_and_notes(text);
}

std::string Tonline_link::built_text() {
    if (blank(name_)) {
        alert(
            this, "Display Name Required",
            "\n\rYou must enter a valid display name for the URL you are adding.\n\rFor example, if you "
            "where "
            "adding \"http://www.google.com\", you could enter \"Google Search Engine\" as a display name.");
        return {};
    }
    const std::string url = qt::from_qstring(url_->text());
    // The URL is checked with the same blank and script tests that the View button uses.
    if (blank(url_) || online::is_script_url(url)) {
        alert(this, "URL Required",
              "\n\rYou must enter a valid URL for the website you are adding.\n\rFor example, "
              "\"http://www.google.com\".");
        return {};
    }
    // The icon and filenamegif are whatever set_icon last received: a default, a loaded icon, or
    // empty after a reset.
    return online::link_text(qt::from_qstring(name_->text()), url, icon(), filenamegif(), notes());
}

// ---- files

Tonline_file::Tonline_file(QWidget *parent)
    : Tonline_item_panel({"Add Online File", "Modify Online File", " Add File  ", " Delete File",
                          "Click here to remove this resource from the resource tree"},
                         "online", parent) {
    setObjectName(QStringLiteral("online_file1"));
    QGridLayout *grid = fields_grid();
    QWidget *fields = grid->parentWidget();
    name_ = line_edit("fileName", "File Display Name",
                      "Enter a display name for the file (not the actual file's path)", fields);
    load_file_ =
        online_button("loadFile", "Load ...", "Click here to select the file for the resource", fields);
    file_name_ = label("File Name : N.A.", fields);
    file_name_->setObjectName(QStringLiteral("fileNameLine"));
    file_size_ = label("File Size : N.A.", fields);
    file_size_->setObjectName(QStringLiteral("fileSizeLine"));
    copy_note_ = new QWidget(fields);
    auto *note = new QVBoxLayout(copy_note_);
    note->setContentsMargins(0, 0, 0, 0);
    note->setSpacing(0);
    for (const char *line : {"* A Copy of this file has been made.",
                             "Changes to the selected file will not show", "up unless the file is reloaded."})
        note->addWidget(label(line, copy_note_));
    auto *lines = new QVBoxLayout;
    lines->addWidget(load_file_, 0, Qt::AlignLeft);
    lines->addWidget(file_name_);
    lines->addWidget(file_size_);
    auto *file_box = new QHBoxLayout;
    file_box->addLayout(lines);
    file_box->addWidget(copy_note_, 0, Qt::AlignTop);
    file_box->addStretch();
    grid->addWidget(captioned("File Display Name", kSameSite, fields), 0, 0);
    grid->addWidget(name_, 0, 1);
    grid->addWidget(label("File", fields), 1, 0, Qt::AlignTop);
    grid->addLayout(file_box, 1, 1);
    grid->addWidget(label("Icon", fields), 2, 0);
    grid->addWidget(icon_row(), 2, 1);
    grid->addWidget(label("Notes", fields), 3, 0, Qt::AlignTop);
    grid->addWidget(make_notes(), 3, 1);
    connect(load_file_, &QPushButton::clicked, this, [this] { load_file(); });
}

void Tonline_file::show_file() {
    // A file counts as chosen when it has a stored copy name; the original name is shown with "
    // *", pointing to the copy note.
    const bool chosen = !filename_.empty();
    file_name_->setText(chosen ? QStringLiteral("File Name : ") + qt::to_qstring(ofilename_) +
                                     QStringLiteral(" *")
                               : QStringLiteral("File Name : N.A."));
    file_size_->setText(QStringLiteral("File Size : ") +
                        (chosen ? qt::to_qstring(fsize_) : QStringLiteral("N.A.")));
    copy_note_->setVisible(chosen);
}

void Tonline_file::clear_fields() {
    name_->clear();
    filename_.clear();
    ofilename_.clear();
    fsize_.clear();
    show_file();
    // A new file node has no icon until a file is loaded.
    clear_icon_and_notes({}, {});
}

void Tonline_file::fill_fields(const std::string &text) {
    name_->setText(qt::to_qstring(value_of(text, "name")));
    filename_ = value_of(text, "filename");
    ofilename_ = value_of(text, "ofilename");
    fsize_ = value_of(text, "fsize");
    show_file();
    fill_icon_and_notes(text);
}

// Copies the chosen file in at once (the node is stored later, by the add
// button) and gives it the icon of its type.
void Tonline_file::load_file() {
    const QString chosen = choose(kAnyFileFilter);
    const QFileInfo info(chosen);
    // Does nothing on cancel or when the chosen path is not a regular file.
    if (chosen.isEmpty() || !info.isFile())
        return;
    const std::string name = qt::from_qstring(info.fileName());
    try {
        // The copy is made when the file is loaded; the panel then holds the stored copy's name
        // and size, with the original name kept alongside.
        const online::StoredCopy copy =
            online::store_copy(Base::Console, qt::qstring_to_native(chosen), name);
        filename_ = copy.filename;
        ofilename_ = name;
        fsize_ = online::size_text(copy.size);
        show_file();
        // An existing display name is kept; only a blank one takes the file's name.
        if (blank(name_))
            name_->setText(info.fileName());
        // Loading a file replaces any icon loaded earlier with the icon of the file's type.
        const NodeIcon made = save_node_icon(file_type_icon(chosen), "online");
        set_icon(made.icon, made.filenamegif);
    } catch (const EInOutError &e) {
        show_message("\r\n" + std::string(e.what()), "Online Resources", kErrorPicture, this);
    }
}

std::string Tonline_file::built_text() {
    if (blank(name_)) {
        alert(this, "Display Name Required",
              "\n\rYou must enter a valid display name for the file you are adding.\n\rFor example, if you "
              "where "
              "adding \"budget2002_ver1.xls\", you could enter \"Budget Excel\" as a display name.");
        return {};
    }
    // An empty copy name means no file has been loaded into this panel.
    if (filename_.empty()) {
        alert(this, "File Required",
              "\n\rYou must choose the file you are adding.\n\rClick \"Load ...\" to select it.");
        return {};
    }
    // The stored copy's name, the original name and the size text all come from the last
    // successful load_file or from the node being modified.
    return online::file_text(qt::from_qstring(name_->text()), filename_, filenamegif(), ofilename_, icon(),
                             fsize_, notes());
}

} // namespace vv::console
