// Lit surface whose vertices sway: each vertex moves by _Amplitude (object space) times
// sin(_Time.y * _Speed + phase), weighted by the vertex colour's alpha (meshes without colours sway
// fully). The phase is the vertex's texture coordinate channel 3, z, times _OffsetPhase radians: the
// vertex-animation shifter writes a per-object offset there (0 to 1000; the default makes 1000 one
// whole cycle), so copies of one object don't move in step. Lit per vertex like Standard and shaded
// by the same scene-look fog and colour grading (SCREENSPACE_FOG, LUT), worked out the same way: fog
// per vertex, the grade with one read of the lookup volume, per vertex without a texture.
#pragma queue Geometry
#pragma keywords SCREENSPACE_FOG LUT
#pragma white_keyword _MainTex MAINTEX_WHITE
#pragma property _Color color 1 1 1 1
#pragma property _MainTex texture white
#pragma property _MainTex_ST vector 1 1 0 0
#pragma property _Amplitude vector 0.1 0 0 0
#pragma property _Speed float 2
#pragma property _OffsetPhase float 0.00628319

uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Amplitude;
uniform float _Speed;
uniform float _OffsetPhase;

uniform vec4 _FogTopColor;
uniform vec4 _FogBottomColor;
uniform float _FogStart;
uniform float _FogLength;
uniform sampler3D _ColorGrade_LUT;
uniform int _LutColors;
uniform float _LutIntensity;

vec3 GradeColor(vec3 color)
{
    // Texel centres: step k of n at (k + 0.5) / n.
    float n = float(max(_LutColors, 2));
    vec3 graded = texture(_ColorGrade_LUT, clamp(color, 0.0, 1.0) * ((n - 1.0) / n) + 0.5 / n).rgb;
    return mix(color, graded, clamp(_LutIntensity, 0.0, 1.0));
}

#section vertex
out vec2 v_Uv;
out vec4 v_Tint;
// Added after the texture: the fog's colour.
out vec3 v_Added;

void main()
{
    float phase = _Time.y * _Speed + a_TexCoord3.z * _OffsetPhase;
    vec3 position = a_Position + _Amplitude.xyz * (sin(phase) * a_Color.a);
    vec4 world = _ObjectToWorld * vec4(position, 1.0);
    vec3 n = normalize(mat3(transpose(_WorldToObject)) * a_Normal);
    vec3 diffuse = _AmbientColor.rgb + _LightColor.rgb * max(dot(n, normalize(_LightDirection.xyz)), 0.0);
    v_Tint = vec4(_Color.rgb * a_Color.rgb * diffuse, _Color.a);
    v_Added = vec3(0.0);
    v_Uv = a_TexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    gl_Position = _MatrixVP * world;
#ifdef SCREENSPACE_FOG
    // As in Standard: the share from the view depth's ramp, the colour from the vertex's screen height.
    float ramp = clamp(((_MatrixV * world).z * _ProjectionParams.w - _FogStart) / max(_FogLength, 0.0001), 0.0, 1.0);
    float screenY = clamp(gl_Position.y / max(gl_Position.w, 0.0001) * 0.5 + 0.5, -1.0, 2.0);
    vec4 fogColor = mix(_FogBottomColor, _FogTopColor, screenY);
    float fog = ramp * fogColor.a;
    v_Tint.rgb *= 1.0 - fog;
    v_Added = fogColor.rgb * fog;
#endif
#ifdef MAINTEX_WHITE
    v_Tint.rgb += v_Added;
#ifdef LUT
    v_Tint.rgb = GradeColor(v_Tint.rgb);
#endif
#endif
}

#section fragment
in vec4 v_Tint;
out vec4 fragColor;

#ifdef MAINTEX_WHITE
void main()
{
    fragColor = v_Tint;
}
#else
in vec2 v_Uv;
in vec3 v_Added;

void main()
{
    vec4 surface = texture(_MainTex, v_Uv) * v_Tint;
    vec3 color = surface.rgb + v_Added;
#ifdef LUT
    color = GradeColor(color);
#endif
    fragColor = vec4(color, surface.a);
}
#endif
