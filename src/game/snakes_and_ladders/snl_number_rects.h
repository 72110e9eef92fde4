#pragma once

// Where the numbered board prints each cell's number, as fractions of the board side
// (x, y, width, height per cell, cell 1 first). The board generator prints into these
// boxes and the number chips cover them, so both read this one table. No Qt here: the
// build-time generator includes it too.

namespace snl_number_rects {

// The measured rows stand as taken; the rest follow the picture's pattern.
struct RectTable
{
    double v[400];
    constexpr RectTable() : v{}
    {
        for (int n = 1; n <= 100; ++n) {
            const int idx = n - 1;
            const int row = idx / 10;
            int col = idx % 10;
            const bool ltr = row % 2 == 0;
            if (!ltr)
                col = 9 - col;
            const int r = 9 - row;
            double w = 0;
            int digits[3] = {0, 0, 0};
            int count = 0;
            for (int m = n; m > 0; m /= 10)
                digits[count++] = m % 10;
            if (count == 1)
                w = digits[0] == 1 ? 0.0079 : 0.0111;
            else {
                for (int i = 0; i < count; ++i)
                    w += digits[i] == 1 ? 0.009 : 0.0135;
                w += 0.001 * (count - 1);
            }
            const double h = 0.0181;
            const double y = r / 10.0 + 0.0685;
            const double x = ltr ? (col + 1) / 10.0 - 0.0145 - w : col / 10.0 + 0.014;
            v[idx * 4] = x;
            v[idx * 4 + 1] = y;
            v[idx * 4 + 2] = w;
            v[idx * 4 + 3] = h;
        }
        const double told[8][5] = {
            {1, 0.0769, 0.969, 0.0079, 0.0179},   {2, 0.1744, 0.969, 0.0111, 0.0179},
            {10, 0.96, 0.9684, 0.0316, 0.0232},   {11, 0.9142, 0.8689, 0.019, 0.0179},
            {20, 0.0147, 0.8683, 0.0284, 0.0184}, {21, 0.0637, 0.7687, 0.0216, 0.0179},
            {91, 0.9147, 0.0684, 0.0227, 0.0184}, {100, 0.0137, 0.0679, 0.0432, 0.019}};
        for (const auto &t : told)
            for (int k = 0; k < 4; ++k)
                v[(int(t[0]) - 1) * 4 + k] = t[k + 1];
    }
};
inline constexpr RectTable TABLE;

} // namespace snl_number_rects
