// ViewConeShape: what a unit hands its view-cone effect to draw: the reach
// and fade lengths, the cone's centre angle and width (radians), its apex
// and the ends of its two edges on the floor (x, height, y), and its colour.
#pragma once

struct ViewConeShape {
  float distance = 0.0f;
  float fadeDistance = 0.0f;
  float angle = 0.0f;
  float width = 0.0f;
  float apex[3] = {0, 0, 0};
  float leftEdge[3] = {0, 0, 0};
  float rightEdge[3] = {0, 0, 0};
  float colour[4] = {1, 1, 1, 1};
};
