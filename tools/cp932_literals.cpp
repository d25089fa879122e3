// A compiler launcher for compilers whose narrow literals can only be UTF-8 (the browser
// build's): compiles a source as g++ -fexec-charset=CP932 does. It preprocesses the
// source (every header in), writes each non-ASCII character of its narrow literals as
// the octal escapes of its CP932 bytes, converted by the same iconv g++ uses, and
// compiles that. The preprocessor's line markers keep the sources' paths as they are.
//   cp932_literals COMPILER ARGUMENT... -c SOURCE ... -o OBJECT ...
#include <iconv.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace {

int Run(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "cp932_literals: cannot run %s\n", argv[0]);
    return 127;
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool ToCp932(const std::string& utf8, std::string& out) {
  static const iconv_t converter = iconv_open("CP932", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) return false;
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  std::string bytes(utf8.size() * 2, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* to = bytes.data();
  std::size_t toLeft = bytes.size();
  if (iconv(converter, &in, &inLeft, &to, &toLeft) == static_cast<std::size_t>(-1)) return false;
  for (const char* byte = bytes.data(); byte != to; ++byte) {
    char escape[5];
    std::snprintf(escape, sizeof escape, "\\%03o", static_cast<unsigned char>(*byte));
    out += escape;
  }
  return true;
}

bool IsIdentifierCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Rewrites the preprocessed text; false, with a message, where a character cannot be
// written in CP932 or stands in a literal that is not narrow (u8"", L"", a raw string).
bool RewriteLiterals(const std::string& text, std::string& out, const std::string& source) {
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    // A line the preprocessor left (a line marker, naming a source by its path) holds no
    // literal of the program: it stays as it is.
    if (c == '#' && (i == 0 || text[i - 1] == '\n')) {
      const std::size_t end = text.find('\n', i);
      const std::size_t next = end == std::string::npos ? text.size() : end + 1;
      out.append(text, i, next - i);
      i = next;
      continue;
    }
    if (c != '"' && c != '\'') {
      // A literal's prefix is the identifier just before its quote.
      if (IsIdentifierCharacter(c)) {
        const std::size_t start = i;
        while (i < text.size() && IsIdentifierCharacter(text[i])) ++i;
        out.append(text, start, i - start);
        continue;
      }
      out += c;
      ++i;
      continue;
    }
    std::size_t prefixStart = out.size();
    while (prefixStart > 0 && IsIdentifierCharacter(out[prefixStart - 1])) --prefixStart;
    const std::string prefix = out.substr(prefixStart);
    if (c == '\'' && !prefix.empty() && prefix[0] >= '0' && prefix[0] <= '9') {  // 1'000
      out += c;
      ++i;
      continue;
    }
    const bool narrow = prefix.empty() || !(prefix == "u8" || prefix == "u" || prefix == "U" || prefix == "L" ||
                                            prefix.back() == 'R');
    std::size_t end = i + 1;
    if (!prefix.empty() && prefix.back() == 'R' && c == '"') {
      const std::size_t open = text.find('(', end);
      const std::string closing = ")" + text.substr(end, open - end) + "\"";
      end = text.find(closing, open) + closing.size();
    } else {
      while (end < text.size() && text[end] != c) end += text[end] == '\\' ? 2 : 1;
      ++end;
    }
    const std::string literal = text.substr(i, end - i);
    i = end;
    std::size_t k = 0;
    while (k < literal.size()) {
      if (static_cast<unsigned char>(literal[k]) < 0x80) {
        out += literal[k++];
        continue;
      }
      std::size_t runEnd = k;
      while (runEnd < literal.size() && static_cast<unsigned char>(literal[runEnd]) >= 0x80) ++runEnd;
      if (!narrow || !ToCp932(literal.substr(k, runEnd - k), out)) {
        std::fprintf(stderr, "%s: cannot write %s in CP932: %s\n", source.c_str(), literal.c_str(),
                     narrow ? "no such character" : "not a narrow literal");
        return false;
      }
      k = runEnd;
    }
  }
  return true;
}

bool IsDependencyOption(const std::string& argument) {
  return argument == "-MD" || argument == "-MMD" || argument == "-MT" || argument == "-MF" || argument == "-MQ";
}

// Options for the preprocessor alone: the preprocessed source's compile has no use for
// them. 1 where the value is attached, 2 where it is the next argument, 0 for others.
int PreprocessorOptionLength(const std::string& argument) {
  for (const char* option :
       {"-I", "-D", "-U", "-isystem", "-iquote", "-include", "-finput-charset=", "-fmacro-prefix-map="}) {
    if (argument.starts_with(option)) return argument.size() > std::strlen(option) || option[1] == 'f' ? 1 : 2;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> command(argv + 1, argv + argc);
  std::string source;
  std::string object;
  for (std::size_t i = 0; i + 1 < command.size(); ++i) {
    if (command[i] == "-c") source = command[i + 1];
    if (command[i] == "-o") object = command[i + 1];
  }
  if (source.empty() || object.empty()) return Run(command);  // not a compile: a link, a check

  const std::string preprocessed = object + (source.ends_with(".c") ? ".i" : ".ii");
  std::vector<std::string> preprocess;
  std::vector<std::string> compile;
  for (std::size_t i = 0; i < command.size(); ++i) {
    const std::string& argument = command[i];
    if (argument == "-c") {
      preprocess.insert(preprocess.end(), {"-E", source});
      compile.insert(compile.end(), {"-c", preprocessed});
      ++i;
      continue;
    }
    if (argument == "-o") {
      preprocess.insert(preprocess.end(), {"-o", preprocessed + ".utf8"});
      compile.insert(compile.end(), {"-o", object});
      ++i;
      continue;
    }
    preprocess.push_back(argument);
    // The dependencies are written as the source is preprocessed.
    if (IsDependencyOption(argument)) {
      if (argument != "-MD" && argument != "-MMD") preprocess.push_back(command[++i]);
      continue;
    }
    if (const int length = PreprocessorOptionLength(argument); length > 0) {
      if (length == 2) preprocess.push_back(command[++i]);
      continue;
    }
    compile.push_back(argument);
  }
  if (const int status = Run(preprocess); status != 0) return status;

  std::ifstream in(preprocessed + ".utf8", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string rewritten;
  if (!RewriteLiterals(text, rewritten, source)) return 1;
  std::ofstream(preprocessed, std::ios::binary) << rewritten;
  std::remove((preprocessed + ".utf8").c_str());
  const int status = Run(compile);
  std::remove(preprocessed.c_str());
  return status;
}
