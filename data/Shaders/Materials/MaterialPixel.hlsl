// The pixel stage of the feature shaders. Each generated file defines the
// features it draws before it includes this source:
//   DIFFUSE_MAP     the diffuse colour times texture 0
//   FULLBRIGHT      the diffuse colour unlit
//   NORMAL_MAP      the normal from texture 3 in the tangent frame
//   SPECULAR        a highlight of the sun in the specular colour, or with
//   SPEC_MAP        the specular colour times texture 1
//   REFLECTION_MAP  the cube map of texture 5 in the reflection colour
//   SHADOW          the sun shadowed by the map on texture 7
//   LIGHT_MAP       the light times texture 8
//   EMISSIVE        the emissive colour added; its strength is the glow
//   FADE            the diffuse alpha kept for blending
//   DEFERRED        the surface colour with its glow to target 0 and the
//                   view-space normal (packed into 0..1) to target 1, unlit
//   POINT_LIGHTS    0, 1 or 2 point lights
// Without FADE the alpha written is how much the pixel glows.
//@constant c16 float4 fogColour
//@constant c17 float4 ambientLightColour
//@constant c18 float4 lightColour0
//@constant c19 float4 lightColour1
//@constant c20 float4 shadowPixelParams
//@constant c24 float4 hash=0xbc4630dd
//@constant c25 float4 hash=0x2fb27882
//@constant c26 float4 hash=0x3b86ef11
//@constant c27 float4 hash=0xcfbc866f
//@constant c28 float hash=0x9360577c
//@constant c32 float4 hash=0xeef2ed33
//@constant c33 float4 hash=0xeef2ed32
//@constant s0 sampler2D diffuseMap
//@constant s1 sampler2D specularMap
//@constant s3 sampler2D normalMap
//@constant s5 samplerCUBE reflectionMap
//@constant s7 sampler2D shadowMap
//@constant s8 sampler2D lightMap
in vec3 worldPosition;
in vec3 surfaceNormal;
in vec2 texCoord;
in float fogAmount;
in vec4 shadowCoord;
in vec3 toLight0;
in vec3 toLight1;
in vec3 toEye;
in vec4 pointLight0;
in vec4 pointLight1;
#ifdef NORMAL_MAP
in vec3 surfaceTangent;
in vec3 surfaceBitangent;
#endif
#ifdef LIGHT_MAP
in vec2 lightMapCoord;
#endif

// A point light (position and radius) fading to nothing at its radius.
vec3 pointLight(vec4 light, vec4 colour, vec3 normal) {
  vec3 offset = light.xyz - worldPosition;
  float distance = max(length(offset), 1e-4);
  float fade = clamp(1.0 - distance / max(light.w, 1e-4), 0.0, 1.0);
  return colour.rgb * max(dot(normal, offset / distance), 0.0) * fade;
}

void main() {
  vec4 diffuse = c[25];
#ifdef DIFFUSE_MAP
  diffuse *= texture(s0, texCoord);
#endif
  float glow = 0.0;
#ifdef FULLBRIGHT
  vec3 colour = diffuse.rgb;
  vec3 normal = normalize(surfaceNormal);
#else
  vec3 normal = normalize(surfaceNormal);
#ifdef NORMAL_MAP
  vec3 bump = texture(s3, texCoord).xyz * 2.0 - 1.0;
  normal = normalize(bump.x * surfaceTangent + bump.y * surfaceBitangent + bump.z * normal);
#endif
  float shadow = 1.0;
#ifdef SHADOW
  // The stored depth of the nearest caster against this point's depth, with
  // the bleed remapping.
  vec3 map = shadowCoord.xyz / shadowCoord.w;
  float lit = clamp(exp2(c[20].x * (texture(s7, map.xy).r - map.z)), 0.0, 1.0);
  shadow = clamp(lit * c[20].y + c[20].z, 0.0, 1.0);
#endif
  vec3 sun = normalize(toLight0);
  float facing = max(dot(normal, sun), 0.0);
  vec3 light = c[17].rgb + c[18].rgb * facing * shadow +
               c[19].rgb * max(dot(normal, normalize(toLight1)), 0.0);
#if POINT_LIGHTS >= 1
  light += pointLight(pointLight0, c[32], normal);
#endif
#if POINT_LIGHTS >= 2
  light += pointLight(pointLight1, c[33], normal);
#endif
#ifdef LIGHT_MAP
  light *= texture(s8, lightMapCoord).rgb;
#endif
  vec3 colour = diffuse.rgb * light;
  vec3 eye = normalize(toEye);
#if defined(SPECULAR) || defined(SPEC_MAP)
  vec3 specular = c[26].rgb;
#ifdef SPEC_MAP
  specular *= texture(s1, texCoord).rgb;
#endif
  float highlight = pow(max(dot(normal, normalize(sun + eye)), 0.0), max(c[28].x, 1.0));
  colour += specular * c[18].rgb * highlight * shadow * (facing > 0.0 ? 1.0 : 0.0);
#endif
#ifdef REFLECTION_MAP
  colour += texture(s5Cube, reflect(-eye, normal)).rgb * c[24].rgb;
#endif
#endif
#ifdef EMISSIVE
  colour += c[27].rgb;
  glow = clamp(max(c[27].r, max(c[27].g, c[27].b)), 0.0, 1.0);
#endif
#ifdef DEFERRED
  outColour0 = vec4(diffuse.rgb, glow);
  outColour1 = vec4(normal * 0.5 + 0.5, 1.0);
#else
  colour = mix(colour, c[16].rgb, fogAmount);
#ifdef FADE
  outColour0 = vec4(colour, diffuse.a);
#else
  outColour0 = vec4(colour, glow);
#endif
#endif
}
