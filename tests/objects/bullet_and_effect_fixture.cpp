/*
 * Parses the template table into setup words, expected records and expected draw maxima, each
 * keyed by the line's second word; TemplateIds reduces the record keys to template ids.
 */
#include "bullet_and_effect_fixture.h"

#include <fstream>
#include <sstream>
#include <string>

#include "../support/build_places.h"

std::set<int> BulletAndEffectFixture::TemplateIds() const {
  std::set<int> ids;
  // std::stoi stops at the first non-digit, so a staged key such as "2112@3" yields 2112.
  for (const auto& [key, ignored] : records) ids.insert(std::stoi(key));
  return ids;
}

BulletAndEffectFixture ReadBulletAndEffectFixture() {
  BulletAndEffectFixture fixture;
  std::ifstream file(std::string(build_places::kObjectTemplates) + "/bullet_and_effect_templates.txt");
  for (std::string line; std::getline(file, line);) {
    std::istringstream stream(line);
    std::string kind, key;
    Words words;
    stream >> kind >> key;
    for (std::string word; stream >> word;) words.push_back(word);
    if (kind == "setup") fixture.setup[key] = words;
    // The line's first word says how many times the record repeats.
    for (int i = 0; kind == "record" && i < std::stoi(words.at(0)); ++i) {
      fixture.records[key].emplace_back(words.begin() + 1, words.end());
    }
    for (std::size_t i = 0; kind == "draws" && i < words.size(); ++i) fixture.draws[key].push_back(std::stoi(words[i]));
  }
  return fixture;
}
