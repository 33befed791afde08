#!/usr/bin/env python3
"""check_winget.py FOLDER VERSION URL SETUP MSI PRODUCT_CODE: the winget manifest set in FOLDER.

Parses its three files and checks the fields winget needs to install and to find each installer:
identity and version in every file, both installers for the machine scope with their type,
architecture, switches, detection code, address and the SHA-256 of the file as built. Prints each
failure; the exit code says whether there was one.
"""
import hashlib
import os
import sys

import yaml

IDENTIFIER = "Torvane.Quorlin"
MANIFEST_VERSION = "1.12.0"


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
    for field in ["License", "ShortDescription"]:
        if not locale.get(field):
            failures.append(f"locale {field} missing")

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
        expect(f"{kind} ProductCode", code, entry.get("ProductCode"))
        entries = entry.get("AppsAndFeaturesEntries") or [{}]
        expect(f"{kind} Apps and Features DisplayVersion", version, entries[0].get("DisplayVersion"))
    switches = by_type.get("nullsoft", {}).get("InstallerSwitches", {})
    expect("nullsoft Silent", "/S", switches.get("Silent"))
    expect("nullsoft SilentWithProgress", "/S", switches.get("SilentWithProgress"))

    for failure in failures:
        print(f"FAIL: winget manifest: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
