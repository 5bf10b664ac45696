/*
 * Holds a name for one process at a time. claim first probes for a live server under the name; if
 * one answers, it sends a raise line and reports false. Otherwise it listens under the name itself
 * and emits raise_requested for each later connection.
 */
#include "platform/qt/qt_single_instance.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <unistd.h>

namespace vv::qt {

SingleInstance::SingleInstance(QString name, QObject* parent) : QObject(parent), name_(std::move(name)) {}

QString SingleInstance::name_for(const QString& program, const QString& folder) {
    // The folder enters as the first 16 hex characters of its SHA-1, so the name stays short
    // whatever the path; the user id keeps users apart.
    const QByteArray hash = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("%1-%2-%3").arg(program).arg(getuid()).arg(QString::fromLatin1(hash));
}

bool SingleInstance::claim() {
    {
        QLocalSocket probe;
        probe.connectToServer(name_);
        if (probe.waitForConnected(500)) {
            probe.write("raise\n");
            probe.waitForBytesWritten(500);
            probe.disconnectFromServer();
            return false;
        }
    }
    server_ = new QLocalServer(this);
    // Only the same user may connect to the socket.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_)) {
        // A stale socket left by a program that did not end cleanly.
        QLocalServer::removeServer(name_);
        server_->listen(name_);
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        // Each pending connection raises once, and its bytes are never read; the socket deletes
        // itself when the peer disconnects.
        while (QLocalSocket* s = server_->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            emit raise_requested();
        }
    });
    return true;
}

} // namespace vv::qt
