/*
 * Provides the add/edit form for company resources, with a built-in type table, a proposed-name
 * helper and a type list that draws its pictures. The constructor lays out the widgets and wires
 * them: choosing a type fills the name, description and pictures, "Load ..." turns a picture file
 * into a web copy plus a 20×20 console bitmap, and "Add"/"Ok" validates the name and writes the
 * record through resource_store(). open_add and open_edit switch between the two modes by
 * rewriting the title, the button text and which fields can be changed. The chosen picture names
 * live in console_picture_ and web_picture_ until save() puts them into the Resource it stores.
 */
#include "console/resources/resource_add.h"

#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <array>

#include "console/console_pictures.h"
#include "console/message_windows.h"
#include "console/resources/resource_parts.h"
#include "console/screen_parts.h"
#include "platform/ascii.h"
#include "platform/io_error.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"

namespace vv::console {
namespace {

using resources::Resource;

// What choosing a type fills in. `system` numbers the installed pictures
// system<N>.bmp / system<N>.gif; -1 for none.
struct ResourceType {
    const char* type;
    const char* prefix;
    // Passed to console_icon for the type list; null for User Defined, which then gets an empty
    // icon.
    const char* icon;
    int system;
    const char* description;
};
// The order here is the order of the type list's rows, and type_chosen indexes this array by row,
// so rows and entries must stay in step.
constexpr std::array<ResourceType, 7> kTypes = {{
    {"Meeting Room", "Meeting Room ", "System_resource_icon_table_1.BMP", 0,
     "Location: Building 1, 3rd Floor, Room 312\r\nCapacity: 20\r\nTechnology: Speaker Phone, Digital "
     "Projector"},
    {"Projector", "Projector ", "System_resource_icon_proj_1.BMP", 1, "Storage Location: Storage Room 1"},
    {"Computer", "Computer ", "System_resource_icon_computer_1.BMP", 2,
     "Type: Notebook\r\nSpeed: Pentium IV 2Ghz\r\nStorage Size: 4 GBytes\r\nLocation: Storage 1\r\nSoftware: "
     "Windows XP, Office XP"},
    {"Company Car", "Vehical ", "System_resource_icon_car_1.BMP", 3,
     "Type: Honda Accord\r\nYear: 1998\r\nLocation: Parking Lot 1\r\nContact: Mr. John Doe"},
    {"Television Set", "Television ", "System_resource_icon_tv_1.BMP", 4,
     "Size: 50 Inches\r\nMake: Sony\r\nLocation: Storage 1"},
    {"Book", "Book ", "System_resource_icon_book_1.BMP", 5,
     "Title: Internet for Dummies\r\nLocation: Bookshelf Floor 3"},
    {"User Defined", "Resource ", nullptr, -1, ""},
}};

// A picture file larger than this is refused: the site shows it in a list.
constexpr qint64 kMaxPictureBytes = 5 * 1024 * 1024;
// name_fault compares this with std::string::size(), so the limit is counted in chars of the
// converted string.
constexpr std::size_t kNameCapacity = 100;
const char* const kLoadCaption = "Unable to Load Picture";
const char* const kSaveCaption = "Manage Resources";

// The type list's entries with their pictures, and the arrow beside the
// highlighted one.
class TypeDelegate : public QStyledItemDelegate {
public:
    explicit TypeDelegate(QObject* parent)
        : QStyledItemDelegate(parent), arrow_(console_picture("System_arrow_left_3.BMP")) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        // The arrow is drawn only on the highlighted row, and only when its picture loaded.
        if ((option.state & QStyle::State_Selected) && !arrow_.isNull()) {
            const QRect r = option.rect;
            // Right-aligned 4 px in from the row's edge and centred vertically; for a 24 px row
            // and a 16 px arrow it is drawn at top + 4.
            painter->drawPixmap(r.right() - arrow_.width() - 4, r.top() + (r.height() - arrow_.height()) / 2,
                                arrow_);
        }
    }

private:
    QPixmap arrow_;
};

// The name's own faults, as the message that explains them; empty when fine.
std::string name_fault(const std::string& name) {
    if (name.size() > kNameCapacity)
        return "\n\r\n\rA resource name can be at most 100 characters long.";
    // Bytes below 0x20 (tab, CR, LF and the rest) and DEL are refused; bytes of 0x80 and up pass.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F)
            return "\n\r\n\rA resource name cannot hold control characters such as tabs or line breaks.";
    return {};
}

} // namespace

// Checks each candidate against every name, so the loop ends once n passes the count of names that
// match the prefix.
std::string proposed_name(const std::string& prefix, const std::vector<std::string>& names) {
    for (int n = 1;; ++n) {
        const std::string name = prefix + std::to_string(n);
        // With prefix "Book " and names {"book 1", "Book 2"}, n = 1 and n = 2 match without regard
        // to case, and "Book 3" is returned.
        if (std::none_of(names.begin(), names.end(),
                         [&](const std::string& s) { return platform::equal_ignoring_case(s, name); }))
            return name;
    }
}

Tresource_add::Tresource_add(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("resource_add1"));
    title_ = caption_at("Manage Resources - Add Resource", 10, 8, this, true);

    auto* type_label = caption_at("Type Of Resource", 20, 40, this);
    caption_at("(common resources)", 130, 40, this);
    type_ = new QComboBox(this);
    type_->setObjectName(QStringLiteral("resourceType"));
    // Editable with NoInsert, so typed text stays in the edit field as the type (save reads
    // currentText) and never becomes a new row.
    type_->setEditable(true);
    type_->setInsertPolicy(QComboBox::NoInsert);
    type_->setItemDelegate(new TypeDelegate(type_));
    for (const auto& t : kTypes)
        type_->addItem(t.icon ? console_icon(t.icon) : QIcon(), QString::fromLatin1(t.type));
    type_->setGeometry(20, 58, 220, 24);
    type_->setToolTip(QStringLiteral("Select a resource type, or select User Defined"));
    set_accessible_name(type_, QStringLiteral("Type Of Resource"));
    type_label->setBuddy(type_);

    auto* name_label = caption_at("Resource Name", 20, 92, this);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("resourceName"));
    name_->setGeometry(20, 110, 220, 22);
    name_->setToolTip(QStringLiteral("Enter a name for the resource (e.g. Meeting Room 1)"));
    name_->setAccessibleName(QStringLiteral("Resource Name"));
    name_label->setBuddy(name_);

    caption_at("Icon", 270, 40, this);
    caption_at("(20px by 20px)", 300, 40, this);
    preview_ = new QLabel(this);
    preview_->setObjectName(QStringLiteral("iconPreview"));
    preview_->setGeometry(270, 60, 22, 22);
    preview_->setFrameShape(QFrame::Box);
    load_ = captioned_button("Load ...", "loadIcon",
                             "Click here to load a GIF or JPEG file from your hard drive", this);
    load_->setGeometry(300, 58, 90, 24);
    reset_ = captioned_button("Reset to no icon", "resetIcon", nullptr, this);
    reset_->setGeometry(300, 88, 120, 24);

    auto* description_label = caption_at("Description", 20, 142, this);
    caption_at("(And Notes)", 95, 142, this);
    description_ = new QPlainTextEdit(this);
    description_->setObjectName(QStringLiteral("description"));
    description_->setGeometry(20, 160, 400, 110);
    description_->setToolTip(QStringLiteral("Enter additional information about the resource"));
    description_->setAccessibleName(QStringLiteral("Description"));
    description_label->setBuddy(description_);

    save_ = captioned_button("Add", "save", "Click here to update the company resource list", this);
    save_->setGeometry(240, 282, 85, 26);
    cancel_ =
        captioned_button("   Cancel  ", "cancel",
                         "Click here to return without making changes to the company resource list", this);
    cancel_->setGeometry(335, 282, 85, 26);

    // activated fires only when the user picks a row, so setCurrentIndex in open_add and open_edit
    // does not overwrite the name or description.
    connect(type_, &QComboBox::activated, this, &Tresource_add::type_chosen);
    // Keeps "Add"/"Ok" enabled only while the name field holds text.
    connect(name_, &QLineEdit::textChanged, this, [this] { save_->setEnabled(!name_->text().isEmpty()); });
    connect(load_, &QPushButton::clicked, this, [this] {
        if (const QString file = choose_picture_file(this); !file.isEmpty()) load_picture_file(file);
    });
    connect(reset_, &QPushButton::clicked, this, [this] { set_pictures({}, {}); });
    connect(save_, &QPushButton::clicked, this, &Tresource_add::save);
    connect(cancel_, &QPushButton::clicked, this, &Tresource_add::cancelled);
    // Starts the form in add mode, so every field and button begins in a known state.
    open_add();
}

void Tresource_add::open_add() {
    editing_ = false;
    title_->setText(QStringLiteral("Manage Resources - Add Resource"));
    title_->adjustSize();
    save_->setText(QStringLiteral("Add"));
    save_->setAccessibleName(QStringLiteral("Add"));
    type_->setEnabled(true);
    name_->setEnabled(true);
    // -1 leaves no row selected; the next line also clears any typed type text.
    type_->setCurrentIndex(-1);
    type_->setEditText(QString());
    name_->clear();
    description_->clear();
    set_pictures({}, {});
    // Set last, after clear() has already fired textChanged, so the form opens with saving
    // disabled until a name is typed.
    save_->setEnabled(false);
}

bool Tresource_add::open_edit(const std::string& name) {
    std::optional<Resource> stored;
    try {
        // A store failure is reported and the form stays as it was, with the caller told false.
        stored = resource_store().find_resource(name);
    } catch (const std::exception& e) {
        report_file_error(e, kSaveCaption);
        return false;
    }
    if (!stored) {
        show_message("\r\nThe resource \"" + name + "\" is no longer in the resource list.", kSaveCaption,
                     kAlertPicture);
        return false;
    }
    editing_ = true;
    title_->setText(QStringLiteral("Manage Resources - Edit Resource"));
    title_->adjustSize();
    save_->setText(QStringLiteral("Ok"));
    save_->setAccessibleName(QStringLiteral("Ok"));
    // findText gives -1 for a type typed by hand, so no row is selected; the following setEditText
    // still shows the stored text.
    type_->setCurrentIndex(type_->findText(qt::to_qstring(stored->type)));
    type_->setEditText(qt::to_qstring(stored->type));
    name_->setText(qt::to_qstring(stored->name));
    description_->setPlainText(text_to_memo(stored->description));
    set_pictures(stored->console_picture, stored->web_picture);
    // Type and name are locked in edit mode, so "Ok" rewrites the record under the name it was
    // opened with.
    type_->setEnabled(false);
    name_->setEnabled(false);
    save_->setEnabled(true);
    return true;
}

void Tresource_add::type_chosen(int index) {
    // Guards against the -1 index Qt can pass and against rows outside kTypes.
    if (index < 0 || index >= static_cast<int>(kTypes.size()))
        return;
    const ResourceType& t = kTypes[static_cast<std::size_t>(index)];
    std::vector<std::string> names;
    try {
        // On a read failure the error is shown and names stays empty, so the proposal falls back
        // to prefix + "1".
        names = resource_store().resource_names();
    } catch (const std::exception& e) {
        report_file_error(e, kSaveCaption);
    }
    name_->setText(qt::to_qstring(proposed_name(t.prefix, names)));
    description_->setPlainText(text_to_memo(t.description));
    // User Defined clears the pictures and selects the type text so typing replaces it.
    if (t.system < 0) {
        set_pictures({}, {});
        type_->lineEdit()->selectAll();
    } else {
        const std::string n = std::to_string(t.system);
        // The console picture is a bare file name, the web picture a path under the web picture
        // folder; Projector (system 1) gives "system1.bmp" and <folder>"system1.gif".
        set_pictures("system" + n + ".bmp",
                     resources::ResourceStore::web_picture_folder() + "system" + n + ".gif");
    }
}

void Tresource_add::set_pictures(const std::string& console_picture, const std::string& web_picture) {
    console_picture_ = console_picture;
    web_picture_ = web_picture;
    // Builds a Resource whose only filled field is the console picture, the third member, as in
    // save(); empty names give the no-icon preview that "Reset to no icon" relies on.
    preview_->setPixmap(resource_picture(Resource{{}, {}, console_picture_, {}, {}}));
}

void Tresource_add::load_picture_file(const QString& native_path) {
    const std::string shown_name = qt::from_qstring(QFileInfo(native_path).fileName());
    QFile file(native_path);
    // The size is checked on the path before opening; anything over 5 × 1024 × 1024 = 5,242,880
    // bytes is refused.
    if (file.size() > kMaxPictureBytes) {
        show_message("\r\nThe file \"" + shown_name +
                         "\" is larger than 5 MB. Please choose a smaller picture.",
                     kLoadCaption, kAlertPicture);
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        show_message("\r\nUnable to read \"" + shown_name + "\": " + qt::from_qstring(file.errorString()),
                     kLoadCaption, kErrorPicture);
        return;
    }
    QByteArray bytes = file.readAll();
    QBuffer source(&bytes);
    QImageReader reader(&source);
    // The format is read from the bytes, not the extension, so a misnamed file still decodes if
    // its content is a known picture format.
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read(); // a GIF's first frame
    if (image.isNull()) {
        show_message("\r\nThe file \"" + shown_name + "\" is not a GIF or JPEG picture that can be shown.",
                     kLoadCaption, kAlertPicture);
        return;
    }
    QByteArray bitmap;
    QBuffer bitmap_buffer(&bitmap);
    bitmap_buffer.open(QIODevice::WriteOnly);
    // The console copy is the image stretched to exactly 20×20, ignoring its aspect ratio, and
    // encoded as BMP in memory.
    image.scaled(20, 20, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(&bitmap_buffer, "BMP");

    const auto& store = resource_store();
    // Only the web copy's extension depends on this test: a lowercased file name containing ".gif"
    // anywhere gives ".gif", anything else ".jpeg".
    const bool gif = QFileInfo(native_path).fileName().toLower().contains(QStringLiteral(".gif"));
    // Both copies share one number, e.g. 7 gives <web folder>"resource7.gif" or ".jpeg" and
    // "resource7.BMP" in the console picture folder.
    const std::string number = std::to_string(store.next_picture_number());
    const std::string web =
        resources::ResourceStore::web_picture_folder() + "resource" + number + (gif ? ".gif" : ".jpeg");
    const std::string console = "resource" + number + ".BMP";
    try {
        // The web copy keeps the file's original bytes; only the console copy is re-encoded.
        platform::write_file_atomic(
            web, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        platform::write_file_atomic(
            store.console_picture_folder() + console,
            std::string_view(bitmap.constData(), static_cast<std::size_t>(bitmap.size())));
    } catch (const EInOutError& e) {
        report_file_error(e, kLoadCaption);
        return;
    }
    // Reached only after both writes succeed, so the form never names a picture that was not
    // written.
    set_pictures(console, web);
}

void Tresource_add::save() {
    const std::string name = qt::from_qstring(name_->text());
    if (name.empty()) {
        show_message("\n\r\n\rPlease enter a name for the resource, (eg. book1)", "Resource Name Required",
                     image_path("System_message_alert.bmp"));
        return;
    }
    // The empty-name case is handled first with its own caption; name_fault then covers length and
    // control characters.
    if (const std::string fault = name_fault(name); !fault.empty()) {
        show_message(fault, "Resource Name Not Valid", image_path("System_message_alert.bmp"));
        return;
    }
    // The type is whatever the combo's edit field shows, so a typed User Defined type is stored as
    // typed.
    const Resource resource{qt::from_qstring(type_->currentText()), name, console_picture_, web_picture_,
                            memo_to_text(description_->toPlainText())};
    resources::AskOverwrite ask;
    // The overwrite prompt is set only in add mode, where it asks through confirm; in edit mode
    // ask stays empty.
    if (!editing_)
        ask = [](const std::string& text, const std::string& caption) {
            return confirm(text, caption, image_path("System_message_alert.bmp"));
        };
    try {
        // saved is emitted only when save_resource returns true; a thrown error is shown and the
        // form stays open.
        if (resource_store().save_resource(resource, ask))
            emit saved();
    } catch (const std::exception& e) {
        report_file_error(e, kSaveCaption);
    }
}

} // namespace vv::console
