/*
 * GLSL sources as raw strings, in vertex and fragment pairs that are linked into one program each.
 * A pair's outputs and inputs match by name and type, so a change to one side must be made on the
 * other. Attribute locations are fixed in the text, so the vertex arrays must use the same
 * numbers; a mat4 attribute at location 2 takes up 2 to 5.
 */
#pragma once
// Sources of the renderer's programs in the GLSL that 330 core and 300 es share; the version line
// comes from gl::kShaderPrelude.

namespace engine::shaders {

// With an x scale of 2, a normal's x of 1 becomes 1/4, then 1/2 after the matrix: the inverse
// scale that a stretched surface needs. The 1e-8 floor avoids dividing by zero on a flattened
// axis. The shadow lookup starts 0.03 units out along the normal, which keeps a surface from
// shadowing itself.
inline constexpr const char* kLitVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vShadow;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    // Normals under non-uniform scale: divide by the squared axis scales (no shear in our transforms).
    vec3 s2 = vec3(dot(aModel[0].xyz, aModel[0].xyz), dot(aModel[1].xyz, aModel[1].xyz),
                   dot(aModel[2].xyz, aModel[2].xyz));
    vNormal = mat3(aModel) * (aNormal / max(s2, vec3(1e-8)));
    vWorld = world.xyz;
    vShadow = uLightViewProjection * vec4(world.xyz + normalize(vNormal) * 0.03, 1.0);
    gl_Position = uViewProjection * world;
}
)";

// uToLight must be unit length, since its dot product is used as the cosine. Points outside the
// shadow map count as lit, and shadows fade near its border: 0.05 from the edge gives 0.05 * 12 =
// 60% of the shadow. A fog range of 20 to 60 gives a quarter fog at distance 30; the 1e-3 floor
// covers a range whose ends are equal. Fog is mixed in last, so it hides emission too.
inline constexpr const char* kLitFragment = R"(in vec3 vWorld;
in vec3 vNormal;
in vec4 vShadow;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uCameraPosition;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;
out vec4 oColor;

float Lit() {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // 3x3 taps of the hardware-filtered comparison, spread wider than a texel: a soft penumbra.
    float sum = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * 1.6 * uShadowTexel, p.z - 0.0008));
    vec2 edge = min(p.xy, 1.0 - p.xy);
    return mix(1.0, sum / 9.0, clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0));
}

void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, uToLight), 0.0);
    float shadow = diffuse > 0.0 && uShadowStrength > 0.0 ? mix(1.0, Lit(), uShadowStrength) : 1.0;
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 color = uColor.rgb * (ambient + uLightColor * diffuse * shadow) + uEmission;
    float fog = clamp((distance(vWorld, uCameraPosition) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
    oColor = vec4(mix(color, uFogColor, fog), 1.0);
}
)";

// Position and matrix use the lit program's locations, so the same vertex arrays serve both. Both
// programs need the same uLightViewProjection, or the lookups miss the depths drawn here.
inline constexpr const char* kShadowVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 aModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * aModel * vec4(aPosition, 1.0); }
)";

// Empty because the depth is written without any colour output.
inline constexpr const char* kShadowFragment = R"(void main() {}
)";

// The corner is added after the view transform, so the quad always faces the camera. With corners
// at -1 and 1, the size is the full width: size 2 reaches 1 unit each way.
inline constexpr const char* kBillboardVertex = R"(layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec4 eye = uView * vec4(aCentreSize.xyz, 1.0);
    eye.xy += aCorner * aCentreSize.w * 0.5;
    gl_Position = uProjection * eye;
    vCorner = aCorner;
    vColor = aColor;
}
)";

// Solid up to 0.55 of the radius, half faded at 0.775 and gone at 1, which rounds the quad off.
// The colour is not multiplied by alpha, so blending has to do it.
inline constexpr const char* kBillboardFragment = R"(in vec2 vCorner;
in vec4 vColor;
out vec4 oColor;
void main() {
    float a = 1.0 - smoothstep(0.55, 1.0, length(vCorner));
    if (a <= 0.0) discard;
    oColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// Positions are taken as world space already; there is no model matrix.
inline constexpr const char* kLineVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    vColor = aColor;
}
)";

// Ends of different colours blend along the line.
inline constexpr const char* kLineFragment = R"(in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; }
)";

// Turns pixels with y down into clip space with y up: in an 800x600 viewport (200, 150) becomes
// (-0.5, 0.5). aHalf and aShape are interpolated like the rest, so all corners of one shape must
// carry equal values.
inline constexpr const char* kUiVertex = R"(layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec2 aHalf;
layout(location = 5) in vec3 aShape;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec2 vHalf;
out vec3 vShape;
void main() {
    gl_Position = vec4(aPosition.x / uViewport.x * 2.0 - 1.0, 1.0 - aPosition.y / uViewport.y * 2.0, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vHalf = aHalf;
    vShape = aShape;
}
)";

// RoundBox gives the distance to the edge, negative inside, and coverage falls from 1 to 0 over
// one unit around it. The radius is capped at the shorter half side. An outline of width 2 is full
// at distance -1, half at -2 and empty at -3. Text takes its coverage from the red channel and
// skips the shape.
inline constexpr const char* kUiFragment = R"(in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec2 vHalf;
in vec3 vShape;  // corner radius, outline width, mode (0 shape, 1 image, 2 text)
uniform sampler2D uTexture;
out vec4 oColor;
float RoundBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
    vec4 c = vColor;
    if (vShape.z > 1.5) {
        c.a *= texture(uTexture, vUv).r;
    } else {
        if (vShape.z > 0.5) c *= texture(uTexture, vUv);
        float d = RoundBox(vLocal, vHalf, min(vShape.x, min(vHalf.x, vHalf.y)));
        float a = clamp(0.5 - d, 0.0, 1.0);
        if (vShape.y > 0.0) a *= clamp(0.5 + d + vShape.y, 0.0, 1.0);
        c.a *= a;
    }
    if (c.a <= 0.0) discard;
    oColor = c;
}
)";

// The sky behind everything: one triangle over the screen, coloured by the height of the view ray,
// from the haze at the horizon (the fog's colour, so far ground melts into it) up to the zenith.
inline constexpr const char* kSkyVertex = R"(out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects a far-plane point and takes the ray to it from the camera; the divide by w is needed
// under perspective. The zenith colour is reached at ray.y 0.5, 30 degrees up. The vertex stage
// sets z equal to w, so the sky sits at depth 1, where a strict less-than test against a depth
// cleared to 1 would reject it.
inline constexpr const char* kSkyFragment = R"(in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uHorizon;
uniform vec3 uZenith;
out vec4 oColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 ray = normalize(far.xyz / far.w - uCameraPosition);
    float up = ray.y;
    vec3 sky = mix(uHorizon, uZenith, smoothstep(0.0, 0.5, up));
    // A pale band where sky meets the haze: the horizon reads as a line.
    sky = mix(sky, vec3(1.0), 0.18 * (1.0 - smoothstep(0.0, 0.06, abs(up))));
    vec3 below = uHorizon * 0.92;
    oColor = vec4(up >= 0.0 ? sky : below, 1.0);
}
)";

}  // namespace engine::shaders
