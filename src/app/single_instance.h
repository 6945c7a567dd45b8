#pragma once
#include <QLockFile>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLocalServer;
class QLocalSocket;

// One running copy per user: the first copy holds a lock file and listens on a local
// socket beside it; a later copy finds the lock held, asks the first to come forward, waits
// for its answer and ends. The first answers "shown" once its window is in front, or
// "nowindow". While it is still starting with no window to show it answers "starting",
// keeps the request and answers it again once the start is over.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    struct Key {
        QString lockPath;
        QString serverName;  // the socket's full path, in the lock's folder
    };
    // What the running copy answered a later start. Starting: it is still starting, and
    // the bound passed (or it ended) before its final answer.
    enum class Answer { Shown, NoWindow, Starting, NoAnswer };
    // How long a later start waits for the running copy's answer; also how long the running
    // copy waits for a request on a connection.
    static constexpr int kAnswerTimeoutMs = 2000;
    // Connections the running copy keeps open at once; a further one closes the oldest.
    static constexpr int kMaxConnections = 4;

    // This user's key, the same whatever the environment: lock and socket in the user's
    // private folder in /tmp (in the home folder when that one is not safe). Nothing when
    // no such folder can be had.
    static std::optional<Key> DefaultKey();

    explicit SingleInstance(Key key, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock and listens. False when another copy holds the lock.
    bool Claim();
    bool IsPrimary() const { return primary_; }
    // Called for each request to come forward: brings the window forward, false when
    // there is none. Without a handler the answer is "nowindow".
    void SetActivateHandler(std::function<bool()> handler) { activate_ = std::move(handler); }
    // Set while the program starts; cleared when the start is over, which answers the
    // requests kept meanwhile.
    void SetStarting(bool starting);
    // How long a connection may stay without a whole line before it is closed (tests).
    void SetRequestTimeoutMs(int ms) { requestTimeoutMs_ = ms; }

    // Asks the copy that listens on `serverName` to come forward and waits, running the
    // event loop, up to `timeoutMs` for its answer.
    static Answer SendActivate(const QString& serverName, int timeoutMs = kAnswerTimeoutMs);
    // A later start: asks the running copy to come forward and tells the user when it
    // answers neither that its window is in front nor that it is starting.
    static Answer CallRunningCopy(const QString& serverName, int timeoutMs = kAnswerTimeoutMs);

    static constexpr const char* kActivate = "activate";
    static constexpr const char* kShown = "shown";
    static constexpr const char* kNoWindow = "nowindow";
    static constexpr const char* kStarting = "starting";
    static constexpr const char* kNotRespondingText =
        "青禾智编已经在运行,但没有响应。请关闭已经运行的青禾智编后再启动。";

private:
    void OnConnection();
    void Read(QLocalSocket* socket);
    // Writes the answer and hangs up once it is sent.
    void Reply(QLocalSocket* socket, const char* answer);
    // Closes a connection at once.
    void Drop(QLocalSocket* socket);
    void Forget(QLocalSocket* socket);

    Key key_;
    QLockFile lock_;
    std::unique_ptr<QLocalServer> server_;
    std::function<bool()> activate_;
    bool primary_ = false;
    bool starting_ = false;
    int requestTimeoutMs_ = kAnswerTimeoutMs;
    std::vector<QLocalSocket*> open_;  // connections not yet answered, oldest first
    std::vector<QLocalSocket*> held_;  // of those, the requests heard while starting
};
