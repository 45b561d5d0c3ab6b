// Reads the application manifest of an executable as Windows does before starting it (the
// RT_MANIFEST resource 1) and compares its settings with the expected ones:
//   manifest_check FILE "PATH=VALUE"...
// PATH names an element below <assembly> by its local names, "@attribute" for an attribute
// ("trustInfo/security/requestedPrivileges/requestedExecutionLevel@level=asInvoker"), and
// without it the element's text. A setting counts only in the XML namespace Windows reads it in;
// every value found at an expected path must be expected, so a second or conflicting entry
// fails too. Exit code 0 when all agree, 1 otherwise; every setting read goes to standard output.

#include <windows.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

const QString kAsmV1 = QStringLiteral("urn:schemas-microsoft-com:asm.v1");
const QString kAsmV2 = QStringLiteral("urn:schemas-microsoft-com:asm.v2");
const QString kAsmV3 = QStringLiteral("urn:schemas-microsoft-com:asm.v3");
const QString kCompatibility = QStringLiteral("urn:schemas-microsoft-com:compatibility.v1");
const QString kSettings2005 =
    QStringLiteral("http://schemas.microsoft.com/SMI/2005/WindowsSettings");
const QString kSettings2016 =
    QStringLiteral("http://schemas.microsoft.com/SMI/2016/WindowsSettings");

// The namespaces Windows reads an element in, by its path of local names below <assembly>: an
// element of these in another namespace is ignored by Windows. Empty for elements this check
// does not know.
QStringList NamespacesOf(const QStringList& path) {
  const QString& top = path.front();
  if (top == "trustInfo") return {kAsmV2, kAsmV3};
  if (top == "compatibility") return {kCompatibility};
  if (top == "dependency" || top == "assemblyIdentity") return {kAsmV1};
  if (top == "application") {
    if (path.size() <= 2) return {kAsmV3};  // application, windowsSettings
    if (path[2] == "dpiAware") return {kSettings2005};
    if (path[2] == "dpiAwareness" || path[2] == "longPathAware") return {kSettings2016};
  }
  return {};
}

struct Manifest {
  std::multimap<std::string, std::string> settings;  // PATH -> VALUE
  std::vector<std::string> ignored;                  // what Windows would not read
  std::string error;
};

Manifest Parse(const QByteArray& xml) {
  Manifest manifest;
  QXmlStreamReader reader(xml);
  QStringList path;  // below <assembly>
  // Whether Windows reads each element of the path: an element inside an ignored one is ignored.
  std::vector<bool> read;
  QString text;
  bool root = true;
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isStartElement() && root) {
      root = false;
      if (reader.name() != QStringLiteral("assembly") || reader.namespaceUri() != kAsmV1) {
        manifest.error = "the root is not <assembly> in " + kAsmV1.toStdString();
      }
      continue;
    }
    if (reader.isStartElement()) {
      path.append(reader.name().toString());
      const QStringList namespaces = NamespacesOf(path);
      read.push_back((read.empty() || read.back()) &&
                     (namespaces.isEmpty() || namespaces.contains(reader.namespaceUri())));
      const std::string where = path.join('/').toStdString();
      if (!read.back()) {
        manifest.ignored.push_back(where + " in {" +
                                   reader.namespaceUri().toString().toStdString() + "}");
      }
      for (const QXmlStreamAttribute& attribute : reader.attributes()) {
        if (read.back()) {
          manifest.settings.emplace(where + "@" + attribute.name().toString().toStdString(),
                                    attribute.value().toString().toStdString());
        }
      }
      text.clear();
    } else if (reader.isCharacters()) {
      text += reader.text();
    } else if (reader.isEndElement() && !path.isEmpty()) {
      const QString trimmed = text.trimmed();
      if (read.back() && !trimmed.isEmpty()) {
        manifest.settings.emplace(path.join('/').toStdString(), trimmed.toStdString());
      }
      text.clear();
      path.removeLast();
      read.pop_back();
    }
  }
  if (reader.hasError()) manifest.error = reader.errorString().toStdString();
  return manifest;
}

// The bytes of every RT_MANIFEST resource: its id, and its text.
std::map<ULONG_PTR, QByteArray> ManifestResources(const wchar_t* file) {
  std::map<ULONG_PTR, QByteArray> found;
  const HMODULE image = LoadLibraryExW(file, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (image == nullptr) return found;
  std::vector<ULONG_PTR> ids;
  EnumResourceNamesW(
      image, MAKEINTRESOURCEW(24),  // RT_MANIFEST
      [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR ids_pointer) -> BOOL {
        reinterpret_cast<std::vector<ULONG_PTR>*>(ids_pointer)
            ->push_back(IS_INTRESOURCE(name) ? reinterpret_cast<ULONG_PTR>(name) : 0);
        return TRUE;
      },
      reinterpret_cast<LONG_PTR>(&ids));
  for (ULONG_PTR id : ids) {
    if (id == 0) continue;  // a named manifest, which Windows does not look for
    HRSRC resource = FindResourceW(image, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(24));
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(image, resource)));
    found[id] = QByteArray(bytes, static_cast<qsizetype>(SizeofResource(image, resource)));
  }
  FreeLibrary(image);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: manifest_check FILE PATH=VALUE...\n");
    return 2;
  }
  const std::wstring file = QString::fromLocal8Bit(argv[1]).toStdWString();
  const std::map<ULONG_PTR, QByteArray> resources = ManifestResources(file.c_str());
  std::printf("RT_MANIFEST resources:");
  for (const auto& [id, bytes] : resources) {
    std::printf(" %llu", static_cast<unsigned long long>(id));
  }
  std::printf("\n");
  // CREATEPROCESS_MANIFEST_RESOURCE_ID: the one Windows reads when it starts a program.
  bool agree = resources.size() == 1 && resources.begin()->first == 1;
  if (!agree) std::printf("FAIL: expected one, id 1 (CREATEPROCESS_MANIFEST_RESOURCE_ID)\n");
  if (resources.empty()) return 1;

  const Manifest manifest = Parse(resources.begin()->second);
  if (!manifest.error.empty()) {
    std::printf("FAIL: the manifest does not parse: %s\n", manifest.error.c_str());
    agree = false;
  }
  for (const std::string& where : manifest.ignored) {
    std::printf("not read by Windows: %s\n", where.c_str());
  }
  std::set<std::pair<std::string, std::string>> expected;
  for (int i = 2; i < argc; ++i) {
    const std::string entry = argv[i];
    const auto equals = entry.find('=');
    expected.emplace(entry.substr(0, equals),
                     equals == std::string::npos ? "" : entry.substr(equals + 1));
  }
  std::set<std::string> expected_paths;
  for (const auto& [path, value] : expected) expected_paths.insert(path);
  for (const auto& [path, value] : manifest.settings) {
    const bool wrong = expected_paths.count(path) != 0 && expected.count({path, value}) == 0;
    const char* mark = expected.count({path, value}) != 0 ? "ok:   " : wrong ? "FAIL: " : "      ";
    std::printf("%s%s = %s\n", mark, path.c_str(), value.c_str());
    agree = agree && !wrong;
  }
  for (const auto& entry : expected) {
    const auto [first, last] = manifest.settings.equal_range(entry.first);
    bool present = false;
    for (auto it = first; it != last; ++it) present = present || it->second == entry.second;
    if (!present) {
      std::printf("FAIL: missing %s = %s\n", entry.first.c_str(), entry.second.c_str());
      agree = false;
    }
  }
  return agree ? 0 : 1;
}
