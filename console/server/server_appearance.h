#pragma once
// The appearance screen: the site's name, website, logo, colours and fonts
// in server_appearance.dat, each written as soon as its control changes.
#include <QScrollArea>
#include <QWidget>
#include <array>

class QLineEdit;
class QLabel;

namespace vv::console {

class Tform_image;
class Ttesmon_webcolorselect;
class Ttesmon_webfontcombobox;
class Terror_plate;

class Tserver_appearance : public QWidget {
    Q_OBJECT
public:
    explicit Tserver_appearance(QWidget* parent = nullptr);

    void show_guide_link(bool shown);
    bool guide_link_shown() const;
    // Reads every key (done when the screen is first shown; again on demand).
    void load();

    QLineEdit* name_edit() const { return name_; }
    QLineEdit* website_edit() const { return website_; }
    Tform_image* logo() const { return logo_; }
    Ttesmon_webcolorselect* company_colour() const { return pcol_; }
    Ttesmon_webcolorselect* background_colour() const { return bcol_; }
    // 0 normal text, 1 alternate text, 2 heading.
    Ttesmon_webfontcombobox* font_chooser(int i) const { return fonts_.at(static_cast<std::size_t>(i)); }

signals:
    void guide_link_clicked();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void write_font(int i);

    QLineEdit* name_ = nullptr;
    QLineEdit* website_ = nullptr;
    Tform_image* logo_ = nullptr;
    Ttesmon_webcolorselect* pcol_ = nullptr;
    Ttesmon_webcolorselect* bcol_ = nullptr;
    std::array<Ttesmon_webfontcombobox*, 3> fonts_{};
    Terror_plate* plate_ = nullptr;
    QLabel* guide_ = nullptr;
    QWidget* box1_ = nullptr;
    QWidget* box2_ = nullptr;
    bool loaded_ = false;
};

// The scroll box that hosts the appearance screen; the mouse wheel scrolls it.
class Tserver_appearance_scroll : public QScrollArea {
    Q_OBJECT
public:
    explicit Tserver_appearance_scroll(QWidget* parent = nullptr);
    Tserver_appearance* screen() const { return screen_; }

private:
    Tserver_appearance* screen_;
};

} // namespace vv::console
