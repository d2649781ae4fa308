#!/usr/bin/perl
# Japanese text for troff, which breaks lines only at spaces and puts a space where one line of
# text ends and the next begins. Marks with \: the places where a line may break between two
# Japanese characters: between any two, but not after an opening bracket, nor before a closing
# one, a comma or full stop, the long vowel mark or a small kana. Joins with \c a line of text
# that ends in Japanese to the next when that begins in Japanese, so that no space comes
# between them. Lines of requests and macros are left as they are.
#   ja-line-breaks.pl < page > marked page
use strict;
use warnings;
use utf8;
use open qw(:std :encoding(UTF-8));

my $japanese = qr/[\p{Han}\p{Hiragana}\p{Katakana}ー々〆〜、。「」『』（）・]/;
my $opening = qr/[「『（]/;
my $notFirst = qr/[、。」』）・ーぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ々]/;

sub isText { return $_[0] !~ /^[.']/; }

my @lines = <STDIN>;
chomp @lines;
for my $i (0 .. $#lines) {
    my $line = $lines[$i];
    if (isText($line)) {
        $line =~ s/(?<=$japanese)(?<!$opening)(?=$japanese)(?!$notFirst)/\\:/g;
        my $next = $i < $#lines ? $lines[$i + 1] : '';
        if ($line =~ /($japanese)$/ && isText($next) && $next =~ /^($japanese)/) {
            my ($last) = $line =~ /(.)$/;
            my ($first) = $next =~ /^(.)/;
            my $breaks = $last !~ $opening && $first !~ $notFirst;
            $line .= ($breaks ? '\\:' : '') . '\\c';
        }
    }
    print "$line\n";
}
