// The one instance of a class, made on demand: Create makes it when it does
// not exist yet and returns it, Destroy deletes it. The class's own accessor
// reads it through Instance, null before Create and after Destroy. A class
// whose constructor and destructor are private names the template a friend.
#pragma once

namespace qvl {

template <typename T>
class TSingleton_c {
 public:
  static T* Create() {
    if (!s_instance) s_instance = new T();
    return s_instance;
  }
  static void Destroy() {
    delete s_instance;
    s_instance = nullptr;
  }

 protected:
  TSingleton_c() = default;
  ~TSingleton_c() = default;
  static T* Instance() { return s_instance; }

 private:
  static inline T* s_instance = nullptr;
};

}  // namespace qvl
