#include "console/console_app.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

#include "console/quorl_u1_v1.h"
#include "console/splash_form.h"
#include "platform/paths.h"
#include "platform/qt/qt_single_instance.h"
#include "platform/qt/qt_termination.h"
#include "platform/qt/qt_text.h"

namespace vv::console {

int run_console(int argc, char** argv) {
    // Every path of the console is relative to its own folder.
    platform::change_to_program_folder();
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) {
        std::fputs("quorl_p1_v1: no display to open the console on; "
                   "use --headless to run the web server without a window.\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vuriruri-Veltrane"));
    QFont font = QApplication::font();
    font.setPointSize(8);
    QApplication::setFont(font);

    qt::SingleInstance guard(qt::SingleInstance::name_for(QStringLiteral("vuriruri-veltrane"), QDir::currentPath()));
    if (!guard.claim()) return 0; // the running console has been brought to the front

    std::unique_ptr<TForm2> splash;
    std::unique_ptr<TForm1> main_window;
    try {
        splash = std::make_unique<TForm2>();
        main_window = std::make_unique<TForm1>(parse_command_line(argc, argv));
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Vuriruri-Veltrane"),
                              QStringLiteral("Error 1000456\n\rReason : ") + qt::to_qstring(e.what()));
        return 1;
    }
    QObject::connect(&guard, &qt::SingleInstance::raise_requested, main_window.get(), &TForm1::bring_to_front);
    // Stopped from a terminal: close as the user would (the server stops first).
    qt::on_termination_signal([w = main_window.get()] { w->close(); });
    // The main window appears at once, with the splash in front of it until
    // the splash's fifth second.
    main_window->show();
    splash->start(main_window.get());
    QObject::connect(main_window.get(), &TForm1::closed, &app, &QApplication::quit, Qt::QueuedConnection);
    return app.exec();
}

} // namespace vv::console
