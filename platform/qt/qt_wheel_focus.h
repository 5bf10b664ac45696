#pragma once
// The desktop rule for the mouse wheel over value controls: a combo box or
// spin box changes by the wheel only while it has the keyboard focus;
// otherwise the wheel goes on to the screen around it, which scrolls. A
// wheel turn never gives such a control the focus (a click or Tab does).
// Installed once for the whole application, so every screen keeps the rule
// without code of its own.

namespace vv::qt {

// Installs the rule on the running application; calling it again does
// nothing. Controls that exist already follow it as well.
void install_wheel_focus_rule();

} // namespace vv::qt
