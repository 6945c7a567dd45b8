#pragma once
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;

// One running copy per user: the first copy holds a lock file and listens on a local
// socket; a later copy finds the lock held, asks the first to come forward and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    struct Key {
        QString lockPath;
        QString serverName;
    };
    // The key of this user's copy: a hash of the program's marker name and the user.
    static Key DefaultKey();

    explicit SingleInstance(Key key, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock and listens. False when another copy holds the lock.
    bool Claim();
    bool IsPrimary() const { return primary_; }
    // Sends "activate" to the copy that listens on `serverName`.
    static bool SendActivate(const QString& serverName, int timeoutMs = 2000);

    static constexpr const char* kActivate = "activate";

Q_SIGNALS:
    void activateRequested();

private:
    void OnConnection();
    void Read(QLocalSocket* socket);

    Key key_;
    QLockFile lock_;
    std::unique_ptr<QLocalServer> server_;
    bool primary_ = false;
};
