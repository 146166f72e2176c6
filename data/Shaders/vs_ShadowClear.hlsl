// The quad that clears the shadow map, at the far plane so that it also
// resets the depth.
void main() {
  gl_Position = vec4(inPosition.xy, 1.0, 1.0);
}
