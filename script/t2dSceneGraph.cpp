/*
 * Sets up a scene graph when it is added and takes it down when it is removed. Adding links the
 * script namespaces, builds the companion, registers the graph and makes it current; the stream
 * record is just a tag and a version.
 */
#include "script/t2dSceneGraph.h"

#include "script/ConsoleRegistration.h"
#include "script/SceneGraphRegistry.h"

CONSOLE_FILE(Con::registerT2dSceneGraph);

IMPLEMENT_CONSOLE_CLASS(t2dSceneGraph, SimSet);

namespace {

// The entry count is passed by hand in readStream and must follow this table.
const StreamVersion_s kVersions[] = {{2, false}};
SimObjectPtr<t2dSceneGraph> g_currentGraph;

}  // namespace

t2dSceneGraph::t2dSceneGraph() = default;
t2dSceneGraph::~t2dSceneGraph() = default;

void t2dSceneGraph::initPersistFields() {
  Parent::initPersistFields();
  ConsoleClass::addField<&t2dSceneGraph::m_className>("class");
  ConsoleClass::addField<&t2dSceneGraph::m_superClassName>("superclass");
}

t2dSceneGraph* t2dSceneGraph::getCurrent() {
  return g_currentGraph.get();
}

bool t2dSceneGraph::onAdd() {
  if (!Parent::onAdd()) return false;
  setNamespace(
      m_links.link(getClassRep()->getNamespace(), m_superClassName, m_className, getName()));
  m_namespacesLinked = true;
  m_companion = std::make_unique<t2dSceneObject>();  // constructed only, never added
  SceneGraphRegistry::get().addGraph(this);
  g_currentGraph = this;
  // Called last, so the script handler already finds the graph registered and current.
  Con::executef(this, "onAdd");
  return true;
}

void t2dSceneGraph::onRemove() {
  // Called first, while the namespaces are still linked and the companion still exists.
  Con::executef(this, "onRemove");
  Parent::onRemove();
  m_links.unlink();
  m_namespacesLinked = false;
  SceneGraphRegistry::get().removeGraph(this);
  m_companion.reset();
}

bool t2dSceneGraph::readStream(qvl::BinaryReader_c& reader) {
  return readStreamHeader(reader, kStreamTag, kVersions, 1);
}

bool t2dSceneGraph::writeStream(qvl::BinaryWriter_c& writer, int32_t pass) {
  if (pass == m_writePass) return true;
  m_writePass = pass;
  return writer.WriteU32(kStreamTag) && writer.WriteU32(kStreamVersion);
}
