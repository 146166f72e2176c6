/*
 * Hands out one shared list, built on the first call.
 */
#include "game/campaign/TutorialList.h"

TutorialList_c* getTutorialList() {
  static TutorialList_c s_list;
  return &s_list;
}
