// What the JSON tests of sweep and balance share: the fields that open every many-run command's
// document, and its table against the CSV of the same run.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tools/batch/batch_test_support.h"

namespace batch_testing {

struct BatchFields {
  int firstSeed;
  int lastSeed;
  int cull;
  int crossover;
};

inline void ExpectBatchFields(const nlohmann::json& doc, const BatchFields& expected) {
  EXPECT_EQ(doc.at("first_seed"), expected.firstSeed);
  EXPECT_EQ(doc.at("last_seed"), expected.lastSeed);
  EXPECT_EQ(doc.at("seed_count"), expected.lastSeed - expected.firstSeed + 1);
  EXPECT_EQ(doc.at("cull"), expected.cull);
  EXPECT_EQ(doc.at("crossover"), expected.crossover);
}

// Row i of `rows` holds row i of `csv` under the CSV's column names, its first column counting the
// rows from 0.
inline void ExpectJsonHoldsTable(const nlohmann::json& rows, const Table& csv, std::size_t count) {
  std::vector<std::string> columns;
  std::istringstream header(csv.header);
  for (std::string column; std::getline(header, column, ',');) columns.push_back(column);
  ASSERT_EQ(rows.size(), count);
  ASSERT_EQ(csv.rows.size(), count);
  for (std::size_t i = 0; i < count; ++i) {
    EXPECT_EQ(rows[i].at(columns[0]), i);
    for (std::size_t c = 1; c < columns.size(); ++c)
      EXPECT_EQ(rows[i].at(columns[c]).get<double>(), csv.rows[i][c]) << columns[c] << " of row " << i;
  }
}

}  // namespace batch_testing
