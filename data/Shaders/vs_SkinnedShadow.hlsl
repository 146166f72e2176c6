// A skinned shadow caster: the position blended by up to four bones of the
// palette (three rows per bone), then as the static caster.
//@constant c32 float4x4 hash=0x80d6fafb
//@constant c40 float4x4 shadowCasterMatrix
//@constant c44 float4 shadowDepthBias
//@constant c48 float4[192] hash=0x31480b48
out float shadowDepth;
void main() {
  vec4 position = vec4(inPosition.xyz, 1.0);
  vec3 skinned = vec3(0.0);
  for (int i = 0; i < 4; ++i) {
    int row = 48 + int(inBlendIndices[i]) * 3;
    skinned += vec3(dot(position, c[row]), dot(position, c[row + 1]),
                    dot(position, c[row + 2])) * inBlendWeight[i];
  }
  mat4 world = mat4(c[32], c[33], c[34], c[35]);
  mat4 caster = mat4(c[40], c[41], c[42], c[43]);
  gl_Position = vec4(skinned, 1.0) * world * caster;
  shadowDepth = gl_Position.z / gl_Position.w + c[44].x;
}
