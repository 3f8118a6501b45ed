// Words for screen readers: a visually hidden live region says the money panel, once it
// settles, and each win.

const region = document.getElementById('announce');
const kMoneySettleMs = 800; // a win's count-up changes the credits every 0.3 s
const kLinesKept = 5;
let moneySaid = '';
let moneyTimer = null;

function say(text) {
  const line = document.createElement('p');
  line.textContent = text;
  region.appendChild(line);
  while (region.childElementCount > kLinesKept) region.firstElementChild.remove();
}

// The money panel as shown.
export function money(credits, marker) {
  clearTimeout(moneyTimer);
  moneyTimer = setTimeout(() => {
    const text = `Credits ${credits} dollars, marker ${marker} dollars.`;
    if (text !== moneySaid) say(text);
    moneySaid = text;
  }, kMoneySettleMs);
}

// A win as the game presents it.
export function win(coins) {
  say(`Winner: ${coins} ${coins === 1 ? 'coin' : 'coins'}.`);
}
