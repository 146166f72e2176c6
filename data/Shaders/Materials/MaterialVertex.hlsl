// The vertex stage of the feature shaders. Each generated file defines the
// features it draws before it includes this source:
//   SKIN          the position, normal and tangent blended by up to four
//                 bones of the palette (three rows per bone)
//   NORMAL_MAP    the tangent frame for the normal map
//   LIGHT_MAP     the second texture coordinate for the light map
//   DEFERRED      the normal and tangent frame in view space, for the
//                 deferred scene pass
//   POINT_LIGHTS  0, 1 or 2 point lights handed to the pixel stage
//@constant c16 float4x4 hash=0x97ccb0e8
//@constant c20 float3x4 hash=0x6a76ef2a
//@constant c23 float4 hash=0x94039437
//@constant c24 float4 fogPlane
//@constant c25 float4 lightDirection0
//@constant c26 float4 lightDirection1
//@constant c28 float4x4 shadowMatrix
//@constant c32 float4x4 hash=0x80d6fafb
//@constant c36 float4 hash=0x7f9a621e
//@constant c37 float4 hash=0x7f9a621f
//@constant c39 float4 hash=0x46198d57
//@constant c48 float4[192] hash=0x31480b48
out vec3 worldPosition;
out vec3 surfaceNormal;
out vec2 texCoord;
out float fogAmount;
out vec4 shadowCoord;
out vec3 toLight0;
out vec3 toLight1;
out vec3 toEye;
out vec4 pointLight0;
out vec4 pointLight1;
#ifdef NORMAL_MAP
out vec3 surfaceTangent;
out vec3 surfaceBitangent;
#endif
#ifdef LIGHT_MAP
out vec2 lightMapCoord;
#endif

vec3 toView(vec3 v) {
  return vec3(dot(c[20].xyz, v), dot(c[21].xyz, v), dot(c[22].xyz, v));
}

void main() {
  vec4 position = vec4(inPosition.xyz, 1.0);
  vec3 normal = inNormal;
  vec3 tangent = inTangent;
#ifdef SKIN
  vec3 skinnedPosition = vec3(0.0);
  vec3 skinnedNormal = vec3(0.0);
  vec3 skinnedTangent = vec3(0.0);
  for (int i = 0; i < 4; ++i) {
    int row = 48 + int(inBlendIndices[i]) * 3;
    float weight = inBlendWeight[i];
    skinnedPosition += vec3(dot(position, c[row]), dot(position, c[row + 1]),
                            dot(position, c[row + 2])) * weight;
    skinnedNormal += vec3(dot(normal, c[row].xyz), dot(normal, c[row + 1].xyz),
                          dot(normal, c[row + 2].xyz)) * weight;
    skinnedTangent += vec3(dot(tangent, c[row].xyz), dot(tangent, c[row + 1].xyz),
                           dot(tangent, c[row + 2].xyz)) * weight;
  }
  position = vec4(skinnedPosition, 1.0);
  normal = skinnedNormal;
  tangent = skinnedTangent;
#endif
  mat4 world = mat4(c[32], c[33], c[34], c[35]);
  mat4 viewProjection = mat4(c[16], c[17], c[18], c[19]);
  vec4 worldPoint = position * world;
  gl_Position = worldPoint * viewProjection;
  worldPosition = worldPoint.xyz;
  vec3 worldNormal = (vec4(normal, 0.0) * world).xyz;
  vec3 worldTangent = (vec4(tangent, 0.0) * world).xyz;
#ifdef DEFERRED
  surfaceNormal = toView(worldNormal);
#else
  surfaceNormal = worldNormal;
#endif
#ifdef NORMAL_MAP
  vec3 bitangent = cross(worldNormal, worldTangent);
#ifdef DEFERRED
  surfaceTangent = toView(worldTangent);
  surfaceBitangent = toView(bitangent);
#else
  surfaceTangent = worldTangent;
  surfaceBitangent = bitangent;
#endif
#endif
  // The texture coordinates turn and move by the material's key frame.
  vec2 uv = inTexCoord0.xy;
  texCoord = vec2(c[39].x * uv.x + c[39].y * uv.y, -c[39].y * uv.x + c[39].x * uv.y) + c[39].zw;
#ifdef LIGHT_MAP
  lightMapCoord = inTexCoord1.xy;
#endif
  fogAmount = clamp(dot(worldPoint, c[24]), 0.0, 1.0);
  shadowCoord = worldPoint * mat4(c[28], c[29], c[30], c[31]);
  toLight0 = c[25].xyz;
  toLight1 = c[26].xyz;
  toEye = c[23].xyz - worldPoint.xyz;
#if POINT_LIGHTS >= 1
  pointLight0 = c[36];
#else
  pointLight0 = vec4(0.0);
#endif
#if POINT_LIGHTS >= 2
  pointLight1 = c[37];
#else
  pointLight1 = vec4(0.0);
#endif
}
