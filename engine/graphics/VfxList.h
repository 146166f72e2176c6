// The intrusive lists of the effect system: nodes and lists allocated from
// the effect memory. New nodes go to the front; walks from Last to First
// visit the oldest first.
#pragma once

#include "engine/core/memory/IList.h"
#include "engine/graphics/VfxAllocatable.h"

namespace qvl {

class VfxListNode_c : public IListNode_c, public VfxAllocatable {};

template <typename T>
class VfxList_c : public IList_c<T>, public VfxAllocatable {
 public:
  // Unlinks and deletes the elements, the last first.
  void DeleteAll() {
    while (T* last = this->Last()) {
      last->Unlink();
      delete last;
    }
  }
};

}  // namespace qvl
