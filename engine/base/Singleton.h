#pragma once
// One process-wide instance, built on first use and destroyed by resetWorld(), so every
// test starts from a new one. A class derives from Singleton<itself>:
//
//     class DataManager : public bw::Singleton<DataManager> { ... };
//     DataManager::getInstance()->getGold();
//
// The instance is made by `T::createInstance()` when T declares one (for constructors that
// take settings), otherwise by T's default constructor (which may be private if T befriends
// Singleton<T>).
#include <memory>
#include <typeinfo>

#include "engine/base/World.h"

namespace bw {

template <class T>
class Singleton {
public:
    // The instance; the first call builds it and registers its teardown with resetWorld().
    static T* getInstance() {
        auto& slot = instanceSlot();
        if (!slot) {
            if constexpr (requires { T::createInstance(); }) {
                slot = T::createInstance();
            } else {
                slot.reset(new T());
            }
            registerTeardown();
        }
        return slot.get();
    }
    // Makes `made` the instance (a platform's own implementation, a test's stand-in),
    // destroying the one before; the reset destroys it like a built one.
    static T* setInstance(std::unique_ptr<T> made) {
        instanceSlot() = std::move(made);
        registerTeardown();
        return instanceSlot().get();
    }
    // Destroys the instance (if any); the next getInstance() builds a new one.
    static void destroyInstance() { instanceSlot().reset(); }
    static bool hasInstance() { return instanceSlot() != nullptr; }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    // Registering again under the same name keeps one teardown in its first place.
    static void registerTeardown() { registerReset(typeid(T).name(), [] { destroyInstance(); }); }
    static std::unique_ptr<T>& instanceSlot() {
        static std::unique_ptr<T> slot;
        return slot;
    }
};

}  // namespace bw
