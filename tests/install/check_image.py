#!/usr/bin/env python3
"""check_image.py EXE: what Windows reads from the program's own file before it runs it.

The PE header must mark it terminal-server aware and NO_SEH (the release gates' rule for an x86
image without a SafeSEH table: it has no structured exception handlers), and its manifest must name Windows 7 to 11 as
supported while still declaring what it always has (the common controls 6, asInvoker, DPI
awareness, the UTF-8 code page). Prints each failure; the exit code says whether there was one.
"""
import re
import struct
import sys
import xml.etree.ElementTree as ET

TERMINAL_SERVER_AWARE = 0x8000
NO_SEH = 0x0400
SUPPORTED_OS = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "Windows 7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "Windows 8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "Windows 8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "Windows 10 and 11",
}
ASM1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPAT = "{urn:schemas-microsoft-com:compatibility.v1}"


def dll_characteristics(image):
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    if image[pe:pe + 4] != b"PE\0\0":
        raise ValueError("not a PE file")
    optional = pe + 24
    # DllCharacteristics sits at the same offset in the 32-bit and the 64-bit optional header.
    return struct.unpack_from("<H", image, optional + 70)[0]


def manifest(image):
    # The resource compiler stores the manifest as its text, whole.
    found = re.search(rb"<\?xml.*?</assembly>", image, re.S)
    if not found:
        raise ValueError("no manifest in the file")
    return ET.fromstring(found.group(0))


def main(path):
    image = open(path, "rb").read()
    failures = []
    characteristics = dll_characteristics(image)
    if not characteristics & TERMINAL_SERVER_AWARE:
        failures.append("not marked terminal-server aware")
    if not characteristics & NO_SEH:
        failures.append("not marked NO_SEH")

    root = manifest(image)
    named = {e.get("Id").lower() for e in root.iter(COMPAT + "supportedOS")}
    for guid, system in SUPPORTED_OS.items():
        if guid not in named:
            failures.append(f"{system} not named as supported")

    controls = [e for e in root.iter(ASM1 + "assemblyIdentity")
                if e.get("name") == "Microsoft.Windows.Common-Controls"]
    if not controls or controls[0].get("version") != "6.0.0.0":
        failures.append("no dependency on the common controls 6")
    level = [e.get("level") for e in root.iter(ASM3 + "requestedExecutionLevel")]
    if level != ["asInvoker"]:
        failures.append(f"execution level {level}")
    settings = {e.tag.split("}")[1]: (e.text or "").strip()
                for e in root.iter() if e.tag.endswith(("}dpiAware", "}activeCodePage"))}
    if settings != {"dpiAware": "true", "activeCodePage": "UTF-8"}:
        failures.append(f"window settings {settings}")

    for failure in failures:
        print(f"FAIL: {path}: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
