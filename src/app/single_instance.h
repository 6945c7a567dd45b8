#pragma once
#include <QLockFile>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

// One running copy per user: the first copy holds a lock file and listens on a local
// socket; a later copy finds the lock held, asks the first to come forward, waits for its
// answer and ends. The first answers "shown" once its window is in front, or "nowindow".
class SingleInstance : public QObject {
    Q_OBJECT
public:
    struct Key {
        QString lockPath;
        QString serverName;
    };
    // What the running copy answered a later start.
    enum class Answer { Shown, NoWindow, NoAnswer };
    // How long a later start waits for the running copy's answer.
    static constexpr int kAnswerTimeoutMs = 2000;

    // The key of this user's copy: a hash of the program's marker name and the user.
    static Key DefaultKey();

    explicit SingleInstance(Key key, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock and listens. False when another copy holds the lock.
    bool Claim();
    bool IsPrimary() const { return primary_; }
    // Called for each request to come forward: brings the window forward, false when
    // there is none. Without a handler the answer is "nowindow".
    void SetActivateHandler(std::function<bool()> handler) { activate_ = std::move(handler); }

    // Asks the copy that listens on `serverName` to come forward and waits, running the
    // event loop, up to `timeoutMs` for its answer.
    static Answer SendActivate(const QString& serverName, int timeoutMs = kAnswerTimeoutMs);
    // A later start: asks the running copy to come forward and tells the user when it
    // does not answer that its window is in front.
    static Answer CallRunningCopy(const QString& serverName, int timeoutMs = kAnswerTimeoutMs);

    static constexpr const char* kActivate = "activate";
    static constexpr const char* kShown = "shown";
    static constexpr const char* kNoWindow = "nowindow";
    static constexpr const char* kNotRespondingText =
        "青禾智编已经在运行,但没有响应。请关闭已经运行的青禾智编后再启动。";

private:
    void OnConnection();
    void Read(QLocalSocket* socket);

    Key key_;
    QLockFile lock_;
    std::unique_ptr<QLocalServer> server_;
    std::function<bool()> activate_;
    bool primary_ = false;
};
