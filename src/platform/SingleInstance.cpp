// The per-user lock that keeps a second Quorvel from starting.
#include "platform/SingleInstance.h"

#include <QDir>

SingleInstance::SingleInstance()
    : lock_(std::make_unique<QLockFile>(QDir::tempPath() + QStringLiteral("/Nur einmal!-")
                                        + qEnvironmentVariable("USER", QStringLiteral("user")) + QStringLiteral(".lock")))
{
    // A lock left by a crashed instance is taken over, since its process no longer exists.
    locked_ = lock_->tryLock(0);
}
