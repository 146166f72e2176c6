// The smoke where a shot hit a wall: the four vertices of the quad all sit
// at the puff's centre and carry their corner offset (+-size, +-size) in the
// texture coordinate's z and w. The offset, turned by "g_Rotation" radians,
// is laid along the camera's right and up axes ("g_CamX", "g_CamY"), so the
// quad always faces the camera; it is drawn one unit towards the camera
// ("g_CamFwd") to keep it in front of the wall it rises from.
//@constant c16 float4x4 hash=0x97ccb0e8
//@constant c32 float4x4 hash=0x80d6fafb
//@constant c8 float4 g_CamX
//@constant c9 float4 g_CamY
//@constant c10 float4 g_CamFwd
//@constant c11 float g_Rotation
out vec2 texCoord;
out vec4 colour;
void main() {
  mat4 viewProjection = mat4(c[16], c[17], c[18], c[19]);
  mat4 world = mat4(c[32], c[33], c[34], c[35]);
  float turn = c[11].x;
  vec2 corner = inTexCoord0.zw;
  vec2 turned = vec2(corner.x * cos(turn) - corner.y * sin(turn),
                     corner.x * sin(turn) + corner.y * cos(turn));
  vec3 centre = (vec4(inPosition.xyz, 1.0) * world).xyz;
  vec3 position = centre + c[8].xyz * turned.x + c[9].xyz * turned.y - c[10].xyz;
  gl_Position = vec4(position, 1.0) * viewProjection;
  texCoord = inTexCoord0.xy;
  colour = inColour0;
}
