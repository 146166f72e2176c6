// The deferred passes' screen quad, with the view-space ray through each
// corner for rebuilding positions from depth.
//@constant c0 float4 invproj
out vec2 texCoord;
out vec3 viewRay;
void main() {
  gl_Position = vec4(inPosition.xy, 0.0, 1.0);
  texCoord = inTexCoord0.xy;
  viewRay = vec3(inPosition.x * c[0].x, -inPosition.y * c[0].y, 1.0);
}
