#!/usr/bin/env python3
"""check_winget.py FOLDER VERSION URL SETUP MSI PRODUCT_CODE: the winget manifest set in FOLDER.

Parses its three files and checks the fields winget needs to install and to find each installer:
identity and version in every file, both installers for the machine scope with their type,
architecture, switches, elevation, return codes, detection code, address and the SHA-256 of the
file as built; and the rules below, which the community repository's validation applies. Prints
each failure; the exit code says whether there was one.
"""
import hashlib
import os
import re
import sys

import yaml

IDENTIFIER = "Torvane.Quorlin"
MANIFEST_VERSION = "1.12.0"

# From the installer manifest schema 1.12.0 (microsoft/winget-cli,
# schemas/JSON/manifests/v1.12.0/manifest.installer.1.12.0.json): the patterns and values below.
URL = re.compile(r"^([Hh][Tt][Tt][Pp][Ss]?)://.+$")
SHA256 = re.compile(r"^[A-Fa-f0-9]{64}$")
ELEVATION = {"elevationRequired", "elevationProhibited", "elevatesSelf"}
RETURN_RESPONSES = {
    "packageInUse", "packageInUseByApplication", "installInProgress", "fileInUse",
    "missingDependency", "diskFull", "insufficientMemory", "invalidParameter", "noNetwork",
    "contactSupport", "rebootRequiredToFinish", "rebootRequiredForInstall", "rebootInitiated",
    "cancelledByUser", "alreadyInstalled", "downgrade", "blockedByPolicy", "systemNotSupported",
    "custom",
}
# The defaultLocale schema 1.12.0 (manifest.defaultLocale.1.12.0.json): ShortDescription is 3 to
# 256 characters.
SHORT_DESCRIPTION_LENGTH = range(3, 257)
# The community repository (microsoft/winget-pkgs, its moderators' rule applied in pull requests
# 65816 and 118056-118060): AppsAndFeaturesEntries carry no DisplayVersion equal to the
# PackageVersion; it is written only where Apps and Features shows another version.

# What each installer must say, by type: elevation (the setup runs only with administrator
# rights, which its own manifest asks for; a per-machine MSI installed silently cannot ask for
# them, since Windows Installer shows its elevation prompt only with a user interface), the switches winget passes (INSTALLDIR is the folder the package reads;
# winget's default TARGETDIR= is not), and the return codes that are not failures of winget's
# own knowledge (2: a running copy that does not end; 1638: installed with the other installer).
EXPECTED = {
    "nullsoft": {
        "ElevationRequirement": "elevationRequired",
        "InstallerSwitches": {"Silent": "/S", "SilentWithProgress": "/S",
                              "InstallLocation": "/D=<INSTALLPATH>"},
        "ExpectedReturnCodes": {2: "packageInUse", 1638: "alreadyInstalled"},
    },
    "msi": {
        "ElevationRequirement": "elevationRequired",
        "InstallerSwitches": {"InstallLocation": 'INSTALLDIR="<INSTALLPATH>"'},
        "ExpectedReturnCodes": {},
    },
}


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest().upper()


def main(folder, version, url, setup, msi, product_code):
    failures = []

    def expect(what, expected, actual):
        if expected != actual:
            failures.append(f"{what}: expected {expected!r}, got {actual!r}")

    def load(name, kind):
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            doc = yaml.safe_load(f)
        for field, value in [("PackageIdentifier", IDENTIFIER), ("PackageVersion", version),
                             ("ManifestType", kind), ("ManifestVersion", MANIFEST_VERSION)]:
            expect(f"{name} {field}", value, doc.get(field))
        return doc

    expect("files", sorted([f"{IDENTIFIER}.yaml", f"{IDENTIFIER}.installer.yaml",
                            f"{IDENTIFIER}.locale.en-US.yaml"]), sorted(os.listdir(folder)))
    expect("default locale", "en-US", load(f"{IDENTIFIER}.yaml", "version").get("DefaultLocale"))

    locale = load(f"{IDENTIFIER}.locale.en-US.yaml", "defaultLocale")
    for field, value in [("PackageLocale", "en-US"), ("Publisher", "Torvane"),
                         ("PackageName", "Quorlin Utility")]:
        expect(f"locale {field}", value, locale.get(field))
    if not locale.get("License"):
        failures.append("locale License missing")
    short = locale.get("ShortDescription") or ""
    if len(short) not in SHORT_DESCRIPTION_LENGTH or short != " ".join(short.split()):
        failures.append(f"locale ShortDescription {short!r}: 3 to 256 characters, single spaces")

    installer = load(f"{IDENTIFIER}.installer.yaml", "installer")
    expect("scope", "machine", installer.get("Scope"))
    by_type = {i.get("InstallerType"): i for i in installer.get("Installers", [])}
    expect("installer types", ["msi", "nullsoft"], sorted(by_type))
    expected = {
        "nullsoft": (setup, "Quorlin"),
        "msi": (msi, product_code),
    }
    for kind, (path, code) in expected.items():
        entry = by_type.get(kind, {})
        expect(f"{kind} Architecture", "x86", entry.get("Architecture"))
        expect(f"{kind} InstallerUrl", f"{url}/{os.path.basename(path)}", entry.get("InstallerUrl"))
        expect(f"{kind} InstallerSha256", sha256(path), entry.get("InstallerSha256"))
        if not URL.match(entry.get("InstallerUrl") or "") or not SHA256.match(entry.get("InstallerSha256") or ""):
            failures.append(f"{kind} InstallerUrl or InstallerSha256 outside the schema's pattern")
        expect(f"{kind} ProductCode", code, entry.get("ProductCode"))
        for arp in entry.get("AppsAndFeaturesEntries") or []:
            if arp.get("DisplayVersion") == version:
                failures.append(f"{kind} Apps and Features DisplayVersion repeats the PackageVersion")
        rules = EXPECTED.get(kind, {})
        elevation = entry.get("ElevationRequirement")
        if elevation not in ELEVATION:
            failures.append(f"{kind} ElevationRequirement {elevation!r} is not one of the schema's")
        expect(f"{kind} ElevationRequirement", rules.get("ElevationRequirement"), elevation)
        expect(f"{kind} InstallerSwitches", rules.get("InstallerSwitches"), entry.get("InstallerSwitches"))
        codes = entry.get("ExpectedReturnCodes") or []
        if any(c.get("ReturnResponse") not in RETURN_RESPONSES for c in codes):
            failures.append(f"{kind} ExpectedReturnCodes: a ReturnResponse outside the schema")
        expect(f"{kind} ExpectedReturnCodes", rules.get("ExpectedReturnCodes"),
               {c.get("InstallerReturnCode"): c.get("ReturnResponse") for c in codes})

    for failure in failures:
        print(f"FAIL: winget manifest: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
