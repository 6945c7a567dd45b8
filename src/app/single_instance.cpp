#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include <unistd.h>

#include "platform/globals.h"
#include "platform/host.h"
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
    if (line == kActivate) {
        const bool shown = activate_ && activate_();
        socket->write(QByteArray(shown ? kShown : kNoWindow) + '\n');
    }
    socket->disconnectFromServer();  // after the answer is written
}

SingleInstance::Answer SingleInstance::SendActivate(const QString& serverName, int timeoutMs) {
    QLocalSocket socket;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);  // never before the bound
    QByteArray reply;
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QLocalSocket::connected, &loop,
                     [&socket] { socket.write(QByteArray(kActivate) + '\n'); });
    QObject::connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
        if (!socket.canReadLine()) return;
        reply = socket.readLine(64).trimmed();
        loop.quit();
    });
    QObject::connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QLocalSocket::errorOccurred, &loop, &QEventLoop::quit);
    deadline.start(timeoutMs);
    socket.connectToServer(serverName);
    // A refused connection fails at once; otherwise the answer, a hang-up or the bound ends the wait.
    if (socket.state() != QLocalSocket::UnconnectedState) loop.exec(QEventLoop::ExcludeUserInputEvents);
    socket.abort();
    if (reply == kShown) return Answer::Shown;
    if (reply == kNoWindow) return Answer::NoWindow;
    return Answer::NoAnswer;
}

SingleInstance::Answer SingleInstance::CallRunningCopy(const QString& serverName, int timeoutMs) {
    const Answer answer = SendActivate(serverName, timeoutMs);
    if (answer != Answer::Shown) HostMessage(kNotRespondingText, {}, MsgButtons::Ok, MsgIcon::Exclamation, MsgOwner::None);
    return answer;
}
