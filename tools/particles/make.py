#!/usr/bin/env python3
"""Writes the particle texture and the sample emitter descriptions into resources/particles."""
import json
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "particles")


def png(path, size, pixel):
    rows = b""
    for y in range(size):
        rows += b"\0" + b"".join(bytes(pixel(x, y)) for x in range(size))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def soft_dot(size):
    centre = (size - 1) / 2

    def pixel(x, y):
        d = math.hypot(x - centre, y - centre) / (size / 2)
        a = max(0.0, 1 - d) ** 1.6
        return (255, 255, 255, round(255 * a))

    return pixel


# Gold sparks rising from a point and falling back, fading as they shrink.
SPARKLE = {
    "textureFileName": "particle-soft-32.png",
    "emitterType": 0,
    "maxParticles": 90,
    "duration": -1,
    "particleLifespan": 1.5,
    "particleLifespanVariance": 0.4,
    "angle": 90,
    "angleVariance": 30,
    "speed": 120,
    "speedVariance": 30,
    "sourcePositionVariancex": 6,
    "sourcePositionVariancey": 0,
    "gravityx": 0,
    "gravityy": -140,
    "radialAcceleration": 0,
    "tangentialAcceleration": 0,
    "startParticleSize": 18,
    "startParticleSizeVariance": 6,
    "finishParticleSize": 4,
    "finishParticleSizeVariance": 2,
    "rotationStart": 0,
    "rotationEnd": 180,
    "startColorRed": 1, "startColorGreen": 0.85, "startColorBlue": 0.3, "startColorAlpha": 1,
    "startColorVarianceRed": 0, "startColorVarianceGreen": 0.1,
    "startColorVarianceBlue": 0.1, "startColorVarianceAlpha": 0,
    "finishColorRed": 1, "finishColorGreen": 0.4, "finishColorBlue": 0.1, "finishColorAlpha": 0,
    "blendFuncSource": 770,
    "blendFuncDestination": 1,
}


def pex(params):
    lines = ['<?xml version="1.0"?>', "<particleEmitterConfig>",
             '  <texture name="%s"/>' % params["textureFileName"]]
    pairs = {"sourcePositionVariance": ("x", "y"), "gravity": ("x", "y")}
    done = set()
    for key, value in params.items():
        if key == "textureFileName" or key in done:
            continue
        if key == "particleLifespan":
            lines.append('  <particleLifeSpan value="%g"/>' % value)
            continue
        for element, (a, b) in pairs.items():
            if key in (element + a, element + b):
                lines.append('  <%s x="%g" y="%g"/>' % (element, params[element + a],
                                                         params[element + b]))
                done.update({element + a, element + b})
                break
        else:
            for element in ("startColorVariance", "startColor", "finishColorVariance",
                            "finishColor"):
                if key.startswith(element) and key[len(element):] in ("Red", "Green", "Blue",
                                                                      "Alpha"):
                    lines.append('  <%s red="%g" green="%g" blue="%g" alpha="%g"/>' % (
                        element, params[element + "Red"], params[element + "Green"],
                        params[element + "Blue"], params[element + "Alpha"]))
                    done.update(element + c for c in ("Red", "Green", "Blue", "Alpha"))
                    break
            else:
                lines.append('  <%s value="%g"/>' % (key, value))
    lines.append("</particleEmitterConfig>")
    return "\n".join(lines) + "\n"


def main():
    os.makedirs(OUT, exist_ok=True)
    png(os.path.join(OUT, "particle-soft-32.png"), 32, soft_dot(32))
    with open(os.path.join(OUT, "sparkle.json"), "w") as f:
        json.dump(SPARKLE, f, indent=1)
        f.write("\n")
    with open(os.path.join(OUT, "sparkle.pex"), "w") as f:
        f.write(pex(SPARKLE))


if __name__ == "__main__":
    main()
