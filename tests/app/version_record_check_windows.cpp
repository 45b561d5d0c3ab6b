// Reads an executable's version record and icon as Windows does (Explorer's Properties, the task
// bar) and compares them with what the build should have put there:
//   version_record_check FILE "FileVersion=A.B.C.D ProductVersion=A.B.C.D"
// Exit code 0 when all agree, 1 otherwise; what it read goes to standard output.

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::wstring Widen(const char* text) {
  std::wstring wide;
  for (const char* c = text; *c != '\0'; ++c) wide += static_cast<wchar_t>(*c);
  return wide;
}

// Any character outside ASCII becomes '?', so the printed line stays plain ASCII, and a string
// holding such a character cannot equal the ASCII names main compares it with.
std::string Narrow(const std::wstring& wide) {
  std::string narrow;
  for (wchar_t c : wide) narrow += c < 0x80 ? static_cast<char>(c) : '?';
  return narrow;
}

std::string Version(DWORD high, DWORD low) {
  return std::to_string(HIWORD(high)) + "." + std::to_string(LOWORD(high)) + "." +
         std::to_string(HIWORD(low)) + "." + std::to_string(LOWORD(low));
}

// Looks in one language block only. A missing or empty string comes back as "(none)", which shows
// in the output and matches none of the expected values. The found value points into the record,
// so it is copied out here.
std::string StringValue(const std::vector<char>& record, const wchar_t* name) {
  void* value = nullptr;
  UINT length = 0;
  const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
  if (VerQueryValueW(record.data(), path.c_str(), &value, &length) == FALSE || length == 0) {
    return "(none)";
  }
  return Narrow(static_cast<const wchar_t*>(value));
}

// The PE header's subsystem: 2 is a GUI program, 3 a console one.
int Subsystem(const wchar_t* file) {
  // The stream is tested once, at the end: a failed open, seek or short read leaves it in a failed
  // state, the later reads do nothing, and the result is -1. The zeroed header keeps e_lfanew
  // defined in that case.
  std::ifstream in(file, std::ios::binary);
  IMAGE_DOS_HEADER dos{};
  in.read(reinterpret_cast<char*>(&dos), sizeof dos);
  IMAGE_NT_HEADERS64 nt{};
  in.seekg(dos.e_lfanew);
  in.read(reinterpret_cast<char*>(&nt), sizeof nt);
  return in ? nt.OptionalHeader.Subsystem : -1;
}

// The 32 x 32 image of the icon group MAINICON: its colour count (16 for 4 bits a pixel).
int MainIconColours(const wchar_t* file) {
  const HMODULE image = LoadLibraryExW(file, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (image == nullptr) return -1;
  int colours = -1;
  if (HRSRC group = FindResourceW(image, L"MAINICON", MAKEINTRESOURCEW(14))) {  // RT_GROUP_ICON
#pragma pack(push, 2)
    // An icon group entry takes 14 bytes in the file. Default alignment would pad the struct to
    // 16, and every entry after the first would be read from the wrong place.
    struct Entry {
      BYTE width, height, colourCount, reserved;
      WORD planes, bitCount;
      DWORD bytes;
      WORD id;
    };
#pragma pack(pop)
    const auto* header = static_cast<const WORD*>(LockResource(LoadResource(image, group)));
    // Three WORDs come before the entries; the third, header[2], is their count.
    const auto* entries = reinterpret_cast<const Entry*>(header + 3);
    for (WORD i = 0; i < header[2]; ++i) {
      if (entries[i].width == 32 && entries[i].height == 32) {
        // A colour count of 0 means it does not fit the byte, so it is derived from the depth: 8
        // bits give 1 << 8 = 256. If several entries are 32 x 32, the last one decides.
        colours = entries[i].colourCount != 0 ? entries[i].colourCount : 1 << entries[i].bitCount;
      }
    }
  }
  FreeLibrary(image);
  return colours;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: version_record_check FILE EXPECTED\n");
    return 2;
  }
  const std::wstring file = Widen(argv[1]);
  DWORD ignored = 0;
  // A file without a version record gives size 0, hence an empty vector, which is tested first
  // below. Later, fixed points into this buffer, so it must stay alive and unresized.
  std::vector<char> record(GetFileVersionInfoSizeW(file.c_str(), &ignored));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (record.empty() ||
      GetFileVersionInfoW(file.c_str(), 0, static_cast<DWORD>(record.size()), record.data()) ==
          FALSE ||
      VerQueryValueW(record.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) == FALSE) {
    std::printf("no version record in %s\n", argv[1]);
    return 1;
  }
  const std::string versions =
      "FileVersion=" + Version(fixed->dwFileVersionMS, fixed->dwFileVersionLS) +
      " ProductVersion=" + Version(fixed->dwProductVersionMS, fixed->dwProductVersionLS);
  const std::string description = StringValue(record, L"FileDescription");
  const std::string original = StringValue(record, L"OriginalFilename");
  const int subsystem = Subsystem(file.c_str());
  const int colours = MainIconColours(file.c_str());
  std::printf(
      "%s\nFileDescription=%s OriginalFilename=%s\nsubsystem %d, MAINICON 32 x 32 in %d colours\n",
      versions.c_str(), description.c_str(), original.c_str(), subsystem, colours);
  // The versions are compared as one string, so the argument must have the same order and the
  // single space between the two fields.
  const bool agree = versions == argv[2] && description == "R-square calculator" &&
                     original == "R-square.exe" && subsystem == IMAGE_SUBSYSTEM_WINDOWS_GUI &&
                     colours == 16;
  return agree ? 0 : 1;
}
