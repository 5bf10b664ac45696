#pragma once
// Font chooser: a drop-down list of the site's ten fonts, each shown in its
// own face with the chosen styles and colour, three style tiles (bold,
// italic, underline) and a small colour chooser. A font this computer does
// not have is shown in the list's normal face, never in a stand-in that the
// system picks for it.
#include <QFont>
#include <QWidget>
#include <array>

#include "console/server/tesmon_webcolorselect.h"

class QComboBox;
class QToolButton;

namespace vv::console {

inline constexpr std::array<const char*, 10> kSiteFonts = {
    "Arial", "Arial Black", "Book Antiqua", "Comic Sans MS", "Courier New",
    "Georgia", "Impact", "Times New Roman", "Trebuchet MS", "Verdana"};

struct SiteFont {
    int index = 0; // 0..9 in kSiteFonts
    bool bold = false, italic = false, underline = false;
    Colour colour = 0;
};

class Ttesmon_webfontcombobox : public QWidget {
    Q_OBJECT
public:
    explicit Ttesmon_webfontcombobox(QWidget* parent = nullptr);

    SiteFont site_font() const;
    void set_site_font(const SiteFont& font); // no notification

    // The face the font of kSiteFonts[index] is shown in.
    QFont face(int index) const;

    QComboBox* list() const { return list_; }
    QToolButton* bold_tile() const { return bold_; }
    QToolButton* italic_tile() const { return italic_; }
    QToolButton* underline_tile() const { return underline_; }
    Ttesmon_webcolorselect* colour_chooser() const { return colour_; }

signals:
    void changed();

private:
    void show_choice();

    QComboBox* list_ = nullptr;
    QToolButton* bold_ = nullptr;
    QToolButton* italic_ = nullptr;
    QToolButton* underline_ = nullptr;
    Ttesmon_webcolorselect* colour_ = nullptr;
    std::array<QFont, kSiteFonts.size()> faces_;
    bool setting_ = false;
};

} // namespace vv::console
