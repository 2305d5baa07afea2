// A map loaded on its own from a fixture archive, with a node pool of the engine's shape and the
// engine's gravity, for tests that place and move objects without an engine.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "data/node_pool.h"
#include "data/object_list.h"
#include "data/res_mgr.h"
#include "engine/engine.h"
#include "support/archive_builder.h"
#include "support/map_builder.h"
#include "support/world_fixture.h"
#include "world/map.h"

namespace vavodor::test {

// A map loaded from a fixture archive with its own node pool, for tests that move objects
// without an engine.
class LoadedMap {
 public:
  LoadedMap(const TempDir& dir, const MapBuilder& builder) {
    pool.Init(kNodePoolBytes, kNodeCellBytes);
    previousPool = theNodePool;
    theNodePool = &pool;
    const std::string path = WriteArchive(dir, WorldEntries(builder, 2));
    EXPECT_TRUE(resMgr.Open(path.c_str(), kResMemory, 1, 99)) << resMgr.Error();
    const Status status = map.Load(resMgr, "MAP.RAM");
    EXPECT_TRUE(status.ok()) << status.message();
    map.gravity = kWorldGravity;
  }
  ~LoadedMap() { theNodePool = previousPool; }
  LoadedMap(const LoadedMap&) = delete;
  LoadedMap& operator=(const LoadedMap&) = delete;

  NodePool pool;
  NodePool* previousPool = nullptr;
  ResMgr resMgr;
  Map map;
};

// True when item is listed in list.
inline bool Lists(const ObjectList& list, const ListItem* item) {
  for (const ListNode* node = list.head; node != nullptr; node = node->next) {
    if (node->item == item)
      return true;
  }
  return false;
}

}  // namespace vavodor::test
