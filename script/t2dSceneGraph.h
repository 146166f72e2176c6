// The scene-graph class of the script host: an object set with
// "class"/"superclass" namespace linking and the onAdd/onRemove script
// callbacks. Every added scene graph is kept by the scene-graph registry; the
// most recently added one is the current scene graph.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"
#include "platform/script/ScriptObject.h"
#include "platform/script/SimSet.h"
#include "platform/script/t2dSceneObject.h"

class t2dSceneGraph : public SimSet {
  DECLARE_CONSOLE_CLASS(t2dSceneGraph, SimSet)

 public:
  static constexpr uint32_t kStreamTag = 0x47534432;  // "2DSG"
  static constexpr uint32_t kStreamVersion = 2;

  t2dSceneGraph();
  ~t2dSceneGraph() override;
  static void initPersistFields();

  bool onAdd() override;
  void onRemove() override;

  bool readStream(qvl::BinaryReader_c& reader);
  bool writeStream(qvl::BinaryWriter_c& writer, int32_t pass);

  // The most recently added scene graph (null once it is deleted).
  static t2dSceneGraph* getCurrent();

  bool namespacesLinked() const { return m_namespacesLinked; }
  // The companion scene object, which exists while the graph is added.
  t2dSceneObject* getCompanion() const { return m_companion.get(); }

  StringTableEntry m_className = nullptr;       // field "class"
  StringTableEntry m_superClassName = nullptr;  // field "superclass"

 private:
  bool m_namespacesLinked = false;
  std::unique_ptr<t2dSceneObject> m_companion;
  int32_t m_writePass = 1;
  ScriptNamespaceLinks m_links;
};
