#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

#include "platform/globals.h"
#include "platform/qt/qt_text.h"

SingleInstance::Key SingleInstance::DefaultKey() {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::fromStdString(std::string(g_strWindowProp)));
    hash.addData(QByteArray("|"));
    hash.addData(QByteArray::number(static_cast<qulonglong>(::getuid())));
    const QString id = QString::fromLatin1(hash.result().toHex().left(24));
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    return {QDir(dir).filePath(QStringLiteral("qinghe-%1.lock").arg(id)), QStringLiteral("qinghe-%1").arg(id)};
}

SingleInstance::SingleInstance(Key key, QObject* parent) : QObject(parent), key_(std::move(key)), lock_(key_.lockPath) {
    // A live owner is never taken over; a crashed one is still found by its process id.
    lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() {
    if (server_) server_->close();
    if (primary_) lock_.unlock();
}

bool SingleInstance::Claim() {
    if (primary_) return true;
    if (!lock_.tryLock(0)) return false;
    primary_ = true;
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(key_.serverName);  // a socket left by a crash
    connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstance::OnConnection);
    if (!server_->listen(key_.serverName)) qWarning("single instance: cannot listen on %s", qPrintable(key_.serverName));
    return true;
}

void SingleInstance::OnConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        if (socket->bytesAvailable() > 0) Read(socket);
    }
}

void SingleInstance::Read(QLocalSocket* socket) {
    if (!socket->canReadLine() && socket->bytesAvailable() < 64) return;
    const QByteArray line = socket->readLine(64).trimmed();
    if (line == kActivate) Q_EMIT activateRequested();
    socket->disconnectFromServer();
}

bool SingleInstance::SendActivate(const QString& serverName, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(QByteArray(kActivate) + '\n');
    const bool sent = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(timeoutMs);
    return sent;
}
