#include "app/single_instance.h"

#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>

#include "platform/host.h"
#include "platform/instance_paths.h"

namespace {

bool SocketListHolds(const std::vector<QLocalSocket*>& sockets, const QLocalSocket* socket) {
    return std::find(sockets.begin(), sockets.end(), socket) != sockets.end();
}

}  // namespace

std::optional<SingleInstance::Key> SingleInstance::DefaultKey() {
    // /tmp by its fixed name, not TMPDIR: every session of the user finds the same folder.
    std::vector<std::filesystem::path> bases{"/tmp"};
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) bases.emplace_back(pw->pw_dir);
    const std::optional<InstancePaths> paths = UserInstancePaths(bases, ::getuid());
    if (!paths) return std::nullopt;
    return Key{QString::fromStdString(paths->lock.string()), QString::fromStdString(paths->socket.string())};
}

SingleInstance::SingleInstance(Key key, QObject* parent) : QObject(parent), key_(std::move(key)), lock_(key_.lockPath) {
    // A live owner is never taken over; a crashed one is still found by its process id.
    lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() {
    // The socket goes before the lock, so that the next owner never finds it; the
    // connections go with the server while this object is still whole.
    server_.reset();
    if (primary_) lock_.unlock();
}

bool SingleInstance::Claim() {
    if (primary_) return true;
    if (!lock_.tryLock(0)) return false;
    primary_ = true;
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Only the lock's holder gets here: a socket of that name was left by a copy that died.
    QLocalServer::removeServer(key_.serverName);
    connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstance::OnConnection);
    if (!server_->listen(key_.serverName)) qWarning("single instance: cannot listen on %s", qPrintable(key_.serverName));
    return true;
}

void SingleInstance::SetStarting(bool starting) {
    starting_ = starting;
    if (starting_ || held_.empty()) return;
    const bool shown = activate_ && activate_();
    for (QLocalSocket* socket : std::vector<QLocalSocket*>(held_)) Reply(socket, shown ? kShown : kNoWindow);
}

void SingleInstance::OnConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // A client that never speaks must not hold a descriptor for ever: the oldest
        // connection makes room, and each one has a bound for its request.
        if (open_.size() >= static_cast<std::size_t>(kMaxConnections)) Drop(open_.front());
        open_.push_back(socket);
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            Forget(socket);
            socket->deleteLater();
        });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        QTimer::singleShot(requestTimeoutMs_, socket, [this, socket] {
            if (SocketListHolds(open_, socket) && !SocketListHolds(held_, socket)) Drop(socket);
        });
        if (socket->bytesAvailable() > 0) Read(socket);
    }
}

void SingleInstance::Read(QLocalSocket* socket) {
    if (!SocketListHolds(open_, socket) || SocketListHolds(held_, socket)) return;
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() >= 64) Drop(socket);
        return;
    }
    const QByteArray line = socket->readLine(64).trimmed();
    if (line != kActivate) {
        Drop(socket);
        return;
    }
    if (activate_ && activate_()) {
        Reply(socket, kShown);
    } else if (starting_) {
        held_.push_back(socket);
        socket->write(QByteArray(kStarting) + '\n');
    } else {
        Reply(socket, kNoWindow);
    }
}

void SingleInstance::Reply(QLocalSocket* socket, const char* answer) {
    Forget(socket);
    socket->write(QByteArray(answer) + '\n');
    socket->disconnectFromServer();  // after the answer is written
}

void SingleInstance::Drop(QLocalSocket* socket) {
    Forget(socket);
    socket->abort();
    socket->deleteLater();
}

void SingleInstance::Forget(QLocalSocket* socket) {
    open_.erase(std::remove(open_.begin(), open_.end(), socket), open_.end());
    held_.erase(std::remove(held_.begin(), held_.end(), socket), held_.end());
}

SingleInstance::Answer SingleInstance::SendActivate(const QString& serverName, int timeoutMs) {
    QLocalSocket socket;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);  // never before the bound
    QByteArray reply;
    bool starting = false;
    // Takes the whole lines that came: "starting" goes on waiting, any other line ends it.
    const auto take = [&] {
        while (reply.isEmpty() && socket.canReadLine()) {
            const QByteArray line = socket.readLine(64).trimmed();
            if (line == kStarting)
                starting = true;
            else
                reply = line.isEmpty() ? QByteArray("?") : line;
        }
        if (!reply.isEmpty()) loop.quit();
    };
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QLocalSocket::connected, &loop,
                     [&socket] { socket.write(QByteArray(kActivate) + '\n'); });
    QObject::connect(&socket, &QLocalSocket::readyRead, &loop, take);
    QObject::connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QLocalSocket::errorOccurred, &loop, &QEventLoop::quit);
    deadline.start(timeoutMs);
    socket.connectToServer(serverName);
    // A refused connection fails at once; otherwise the answer, a hang-up or the bound ends the wait.
    if (socket.state() != QLocalSocket::UnconnectedState) loop.exec(QEventLoop::ExcludeUserInputEvents);
    take();  // lines that came with the hang-up
    socket.abort();
    if (reply == kShown) return Answer::Shown;
    if (reply == kNoWindow) return Answer::NoWindow;
    return starting ? Answer::Starting : Answer::NoAnswer;
}

SingleInstance::Answer SingleInstance::CallRunningCopy(const QString& serverName, int timeoutMs) {
    const Answer answer = SendActivate(serverName, timeoutMs);
    // A copy that is starting shows its window when its start is over.
    if (answer == Answer::NoWindow || answer == Answer::NoAnswer)
        HostMessage(kNotRespondingText, {}, MsgButtons::Ok, MsgIcon::Exclamation, MsgOwner::None);
    return answer;
}
