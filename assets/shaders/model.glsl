// Jointed, instanced models. Facets are flat, so all light is worked out at the corners.
// Variants: GROUND (weathered stone), FADING (the stone fade), SHADOW (flattened along the key light), OUTLINE,
// HIDDEN (what other figures cover).
varying vec4 vColor;
#if defined(GROUND) || defined(FADING)
varying vec4 vSurface;
#endif
#ifdef GROUND
varying vec3 vMoss;
#endif

#ifdef VERTEX
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aJoint;

uniform mat4 uViewProjection;
uniform vec4 uRows[144];   // three to a joint
uniform vec4 uLooks[48];   // two to an instance: tint and stone phase; flash and outline width
uniform vec4 uLighting[9]; // key, fill and rim directions; their colours; ambient; fog and its start; eye and 1 / fog depth
uniform vec4 uLights[8];   // two to a light: position and 1 / radius; colour
uniform vec4 uMoss;
uniform vec3 uModel;       // joints, height, aspect of the picture

vec3 light(vec3 world, vec3 normal) {
    vec3 sum = uLighting[6].rgb * (0.78 + 0.22 * normal.y);
    sum += uLighting[3].rgb * 0.72 * max(dot(normal, uLighting[0].xyz) * 0.9 + 0.1, 0.0);
    sum += uLighting[4].rgb * 0.55 * max(dot(normal, uLighting[1].xyz), 0.0);
    for (int i = 0; i < 8; i += 2) {
        vec3 reach = (uLights[i].xyz - world) * uLights[i].w;
        float near = max(1.0 - length(reach), 0.0);
        sum += uLights[i + 1].rgb * 0.45 * near * near * (1.0 + dot(normal, normalize(reach + 1e-4)));
    }
    return sum;
}

void main() {
    int row = (gl_InstanceID * int(uModel.x) + int(aJoint)) * 3;
    mat3x4 joint = mat3x4(uRows[row], uRows[row + 1], uRows[row + 2]);
    vec3 world = vec4(aPosition, 1.0) * joint;
    vec3 normal = normalize(vec4(aNormal, 0.0) * joint);
    vec4 tint = uLooks[gl_InstanceID * 2];
    vec4 flash = uLooks[gl_InstanceID * 2 + 1];
    vColor = tint;

#if defined(SHADOW)
    world -= uLighting[0].xyz * vec3(0.95, 1.0, 0.3) * (max(world.y, 0.0) / uLighting[0].y);
    gl_Position = uViewProjection * vec4(world, 1.0);
#elif defined(HIDDEN)
    // Drawn nearer by about a figure's girth, so that a figure's own limbs never show through it.
    world += normalize(uLighting[8].xyz - world) * 1.6;
    gl_Position = uViewProjection * vec4(world, 1.0);
#elif defined(OUTLINE)
    gl_Position = uViewProjection * vec4(world, 1.0);
    vec2 outward = (uViewProjection * vec4(normal, 0.0)).xy * vec2(uModel.z, 1.0);
    gl_Position.xy += outward / (length(outward) + 0.05) * vec2(1.0 / uModel.z, 1.0) * flash.w * gl_Position.w;
#else
    gl_Position = uViewProjection * vec4(world, 1.0);
    vec3 toEye = uLighting[8].xyz - world;
    float fog = clamp((length(toEye) - uLighting[7].w) * uLighting[8].w, 0.0, 1.0);
    fog = 1.0 - (1.0 - fog) * (1.0 - clamp((-world.y - 0.8) * 0.11, 0.0, 0.9));
    toEye = normalize(toEye);
    vec3 lit = light(world, normal);
    vec3 albedo = aColor.rgb * tint.rgb;
#ifdef GROUND
    vec3 color = albedo * lit;
    vSurface = vec4(world.xz * 0.052 + world.y * 0.03, smoothstep(0.2, 0.8, normal.y) * uMoss.a, 1.0 - fog);
    vMoss = mix(uMoss.rgb * lit + flash.rgb, uLighting[7].rgb, fog);
#else
    // Little light reaches the feet; edges that turn away from the eye catch the rim.
    vec3 color = albedo * lit * (0.72 + 0.28 * smoothstep(0.0, 1.5, aPosition.y));
    float grazing = 1.0 - max(dot(normal, toEye), 0.0);
    color += uLighting[5].rgb * (albedo + 0.35) * 0.55 * grazing * max(dot(normal, uLighting[2].xyz), 0.0);
    color += uLighting[3].rgb * 0.1 * pow(max(dot(normal, normalize(uLighting[0].xyz + toEye)), 0.0), 14.0);
#endif
    color = mix(color, albedo * (0.72 + 0.3 * dot(normal, toEye)), aColor.a);
    vColor = vec4(mix(color + flash.rgb, uLighting[7].rgb, fog), 1.0);
#ifdef FADING
    vColor.a = dot(lit, vec3(0.2));
    vSurface = vec4((aPosition.xy + aPosition.zz * vec2(0.7, 0.3)) * 0.11, clamp(aPosition.y / uModel.y, 0.0, 1.0), tint.w);
#endif
#endif
}
#endif

#ifdef FRAGMENT
uniform sampler2D uTexture0;
out vec4 color;

void main() {
    color = vColor;
#if defined(GROUND)
    vec3 noise = texture(uTexture0, vSurface.xy).rgb;
    float mottle = (smoothstep(0.53, 0.56, noise.r) * -0.055 + (noise.r - 0.5) * 0.16 + (noise.b - 0.5) * 0.07);
    color.rgb = mix(color.rgb, vMoss, smoothstep(0.57, 0.66, noise.g + (noise.b - 0.5) * 0.09) * vSurface.z);
    color.rgb *= 1.0 + mottle * vSurface.w;
#elif defined(FADING)
    float noise = texture(uTexture0, vSurface.xy).r;
    float height = vSurface.z * 0.65 + noise * 0.35;
    float standing = (1.0 - vSurface.w) * 2.0 - height;
    if (standing < 0.0) discard;
    float stone = vSurface.w * 2.2 - height;
    float seam = max(1.0 - abs(stone) * 22.0, 0.0) + max(1.0 - standing * 16.0, 0.0);
    vec3 rock = vec3(0.93, 0.96, 0.92) * vColor.a * (0.8 + 0.4 * noise);
    color = vec4(mix(vColor.rgb, rock, smoothstep(-0.02, 0.02, stone)) + vec3(0.9, 0.7, 0.35) * seam, 1.0);
#endif
}
#endif
