// The per-user lock that keeps a second Quorvel from starting.
#pragma once

#include <QLockFile>
#include <memory>

class SingleInstance {
public:
    // Takes the lock named "Nur einmal!" in the temporary folder; held until the object goes.
    SingleInstance();
    bool isFirst() const { return locked_; }

private:
    std::unique_ptr<QLockFile> lock_;
    bool locked_ = false;
};
