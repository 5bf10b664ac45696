#pragma once
// Single-instance guard: the first program to claim a name keeps it while it
// runs; a later one that tries the same name asks the first to come to the
// front and learns that it must end.
#include <QObject>
#include <QString>

class QLocalServer;

namespace vv::qt {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QString name, QObject* parent = nullptr);
    // True when this process is the first; false when another instance holds
    // the name (it has been asked to raise its window).
    bool claim();
    // A name unique per program, user and folder (the program's install root).
    static QString name_for(const QString& program, const QString& folder);

signals:
    void raise_requested();

private:
    QString name_;
    QLocalServer* server_ = nullptr;
};

} // namespace vv::qt
