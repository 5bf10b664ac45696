#pragma once
// The two small windows every screen uses: the message window (text, caption,
// picture, one "OK" button) and the confirmation window ("OK" and "Cancel").
// Texts are cp1252; the picture is a system path, left out when missing.
#include <string>

class QWidget;

namespace vv::console {

// The window that owns message windows when a caller names none.
void set_default_owner(QWidget* owner);

void show_message(const std::string& text, const std::string& caption, const std::string& picture,
                  QWidget* owner = nullptr);
// True when "OK" was pressed; false for "Cancel" or any other way of closing.
bool confirm(const std::string& text, const std::string& caption, const std::string& picture,
             QWidget* owner = nullptr);

// Status-bar and message pictures.
inline const char* const kErrorPicture = "Data\\ProgData\\Images\\System_statusbar_error.bmp";
inline const char* const kAlertPicture = "Data\\ProgData\\Images\\System_statusbar_alert.bmp";
inline const char* const kInfoPicture = "Data\\ProgData\\Images\\System_statusbar_info.bmp";

} // namespace vv::console
