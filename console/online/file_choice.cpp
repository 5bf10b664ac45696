/*
 * Turns the screens' "caption|patterns" filter strings into Qt name filters and runs a modal open
 * dialog that accepts one existing file. name_filters reads the string two parts at a time, and
 * choose_file hands its list to the dialog. Afterwards the process's current folder is set back to
 * what it was before the dialog opened.
 */
#include "console/online/file_choice.h"

#include <QDir>
#include <QFileDialog>
#include <QStringList>

namespace vv::console {
namespace {

// "Caption (*.JPG;*.GIF)|*.JPG;*.GIF|..." as Qt's name filters; each pattern
// also in small letters, since the file system minds letter case.
QStringList name_filters(const std::string &filter) {
    const QStringList parts = QString::fromLatin1(filter.c_str()).split(QLatin1Char('|'));
    QStringList filters;
    // Parts are read as caption/patterns pairs, so an odd last part with no patterns is dropped.
    // For example, "All Files (*.*)|*.*" splits into two parts and yields "All Files (*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (QString p : parts[i + 1].split(QLatin1Char(';'))) {
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*"); // every file, with a dot or not
            patterns << p;
            // A lower-case copy is added only when it differs, so "*.JPG" gives "*.JPG *.jpg"
            // while "*" stays single.
            if (p.toLower() != p)
                patterns << p.toLower();
        }
        QString caption = parts[i];
        // The caption loses everything from its first '(' onward, since the patterns are written
        // again from the pattern part: "JPEG Files (*.JPG;*.JPEG)" keeps "JPEG Files ".
        caption.truncate(caption.indexOf(QLatin1Char('(')) < 0 ? caption.size()
                                                               : caption.indexOf(QLatin1Char('(')));
        filters << QStringLiteral("%1(%2)").arg(caption, patterns.join(QLatin1Char(' ')));
    }
    return filters;
}

} // namespace

QString choose_file(QWidget *parent, const std::string &filter) {
    const QString current = QDir::currentPath();
    QFileDialog dialog(parent, QStringLiteral("Open"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(name_filters(filter));
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    // The folder is restored whether the dialog was accepted or cancelled, before the result is
    // returned.
    QDir::setCurrent(current);
    return chosen ? dialog.selectedFiles().first() : QString();
}

} // namespace vv::console
