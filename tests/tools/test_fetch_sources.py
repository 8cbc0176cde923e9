"""The package-list derivation and version order of tools/fetch-sources."""
import importlib.machinery
import importlib.util
import unittest
from pathlib import Path

TOOL = Path(__file__).resolve().parents[2] / "tools" / "fetch-sources"
loader = importlib.machinery.SourceFileLoader("fetch_sources", str(TOOL))
spec = importlib.util.spec_from_loader("fetch_sources", loader)
fetch_sources = importlib.util.module_from_spec(spec)
loader.exec_module(fetch_sources)


class ClassicList(unittest.TestCase):
    def test_lines_become_source_lines(self):
        text = "\n".join([
            "# deb http://mirror.example/debian bookworm main",
            "",
            "deb [signed-by=/usr/share/keyrings/k.gpg arch=amd64] http://mirror.example/debian "
            "bookworm main contrib # the main archive",
            "deb-src http://mirror.example/debian bookworm-updates main",
            "  deb\thttp://security.example/debian-security bookworm-security main  ",
        ])
        self.assertEqual(fetch_sources.classic_to_source(text), [
            "deb-src [signed-by=/usr/share/keyrings/k.gpg arch=amd64] "
            "http://mirror.example/debian bookworm main contrib",
            "deb-src http://mirror.example/debian bookworm-updates main",
            "deb-src http://security.example/debian-security bookworm-security main",
        ])


class Deb822List(unittest.TestCase):
    def test_paragraphs_become_source_paragraphs(self):
        text = "\n".join([
            "Types: deb deb-src",
            "# a comment inside the paragraph",
            "URIs: http://mirror.example/debian",
            "Suites: bookworm bookworm-updates",
            "Components: main",
            "Signed-By:",
            " -----BEGIN PGP PUBLIC KEY BLOCK-----",
            " .",
            " mQINBGPL",
            " -----END PGP PUBLIC KEY BLOCK-----",
            "",
            "Types: deb",
            "Enabled: no",
            "URIs: http://old.example/debian",
            "Suites: bullseye",
            "Components: main",
            "",
            "",
            "Types: rpm",
            "URIs: http://other.example/",
        ])
        self.assertEqual(fetch_sources.deb822_to_source(text), ["\n".join([
            "Types: deb-src",
            "URIs: http://mirror.example/debian",
            "Suites: bookworm bookworm-updates",
            "Components: main",
            "Signed-By:",
            " -----BEGIN PGP PUBLIC KEY BLOCK-----",
            " .",
            " mQINBGPL",
            " -----END PGP PUBLIC KEY BLOCK-----",
        ])])


class VersionOrder(unittest.TestCase):
    def test_debian_order_not_string_order(self):
        listed = {"1.2.13.dfsg-1", "1:1.2.13.dfsg-1", "1:1.2.13.dfsg-1+deb12u1",
                  "1:1.2.13~rc1-1", "1:1.2.9-1"}
        self.assertEqual(fetch_sources.newest_first(listed), [
            "1:1.2.13.dfsg-1+deb12u1", "1:1.2.13.dfsg-1", "1:1.2.13~rc1-1", "1:1.2.9-1",
            "1.2.13.dfsg-1",
        ])


if __name__ == "__main__":
    unittest.main()
