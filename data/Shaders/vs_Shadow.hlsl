// A shadow caster: the position through the object's world and the shadow
// map's view-projection, with the biased map depth for the pixel shader.
//@constant c32 float4x4 hash=0x80d6fafb
//@constant c40 float4x4 shadowCasterMatrix
//@constant c44 float4 shadowDepthBias
out float shadowDepth;
void main() {
  mat4 world = mat4(c[32], c[33], c[34], c[35]);
  mat4 caster = mat4(c[40], c[41], c[42], c[43]);
  gl_Position = vec4(inPosition.xyz, 1.0) * world * caster;
  shadowDepth = gl_Position.z / gl_Position.w + c[44].x;
}
